// The four printer ports mapped to plain files of a test's own folder
// (LPT1 to dir/lpt1 and so on) while it lives: whatever a test prints,
// on whichever port, never reaches a device.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

class MappedPorts {
public:
    explicit MappedPorts(const std::filesystem::path& dir) {
        for (int i = 0; i < 4; ++i) setenv(VARIABLES[i], (dir / FILES[i]).c_str(), 1);
    }
    ~MappedPorts() {
        for (const char* v : VARIABLES) {
            unsetenv(v);
            unsetenv((std::string(v) + "_CHARSET").c_str());
        }
    }
    MappedPorts(const MappedPorts&) = delete;
    MappedPorts& operator=(const MappedPorts&) = delete;

private:
    static constexpr const char* VARIABLES[4] = {"KAVEX_LPT1", "KAVEX_LPT2", "KAVEX_COM1", "KAVEX_COM2"};
    static constexpr const char* FILES[4] = {"lpt1", "lpt2", "com1", "com2"};
};
