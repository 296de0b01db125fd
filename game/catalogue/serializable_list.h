#pragma once
#include <vector>

#include "engine/json/fields.h"

// Lets a list stand as the root of a JSON document: {"list":[...]}.
template <class T>
struct SerializableList {
    std::vector<T> list;
    ZV_FIELDS(list)
};
