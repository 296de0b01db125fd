// Built with AVX2 and its companions (see CMakeLists.txt); only called where the CPU has them.
#define ZV_CHART_READER avx2
#include "game/catalogue/chart_reader_body.h"
