// Builds the shared reader body as portable::Read; the body needs this name defined first.
#define ZV_CHART_READER portable
#include "game/catalogue/chart_reader_body.h"
