#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

// A component that writes each callback it receives into a shared list, for order tests.
struct Recorder : engine::Component {
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void Note(const char* what) {
        if (out) out->push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};
