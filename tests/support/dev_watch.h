// The tests' guard against real devices: see dev_watch.cpp.
#pragma once
#include <string>
#include <vector>

namespace dev_watch {

// Fails every test that opened a device under /dev other than /dev/null,
// /dev/full and /dev/tty; the open itself is refused. Call once, before
// the tests run.
void install();
// The refused paths not yet reported, taken so that they fail no test (for
// the watch's own test).
std::vector<std::string> take_refused();

}  // namespace dev_watch
