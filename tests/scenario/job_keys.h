// Front ends for printer jobs, whose Esc poll takes every key already waiting.
#pragma once
#include <functional>
#include <vector>

#include "platform/headless.h"

// Keys read only by the dialogs that wait for one: the job's poll sees none.
class KeysForDialogs : public platform::Headless {
public:
    using Headless::Headless;
    bool key_waiting() override { return false; }
};

// Keys that the job's poll sees only after it has looked this many times.
class KeysLater : public platform::Headless {
public:
    KeysLater(std::vector<int> keys, int polls) : Headless(std::move(keys)), polls_(polls) {}
    bool key_waiting() override {
        if (polls_ > 0) {
            --polls_;
            return false;
        }
        return Headless::key_waiting();
    }

private:
    int polls_;
};

// Keys that the job's poll sees only once when() holds (a device full, a
// spooler at the end of its input).
class KeysWhen : public platform::Headless {
public:
    KeysWhen(std::vector<int> keys, std::function<bool()> when) : Headless(std::move(keys)), when_(std::move(when)) {}
    bool key_waiting() override { return when_() && Headless::key_waiting(); }

private:
    std::function<bool()> when_;
};
