#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// The command line of puddlestep-stage:
//   check [RESOURCES]
//   render STAGE OUT.png [--scale S] [--overlay] [--resources DIR]
//   solve [STAGE...] [--seeds N] [--markdown] [--resources DIR]
//   --help
// Without a folder, the game's own resources. Results and the help go to
// `out`, usage errors (naming the argument) and failures to `err`. Returns
// the exit status: 0 done (check: no error), 1 errors found or the work
// failed, 2 bad usage.
class StageTool {
public:
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
    // From now on Ctrl-C and SIGTERM end the process at once with 130 and
    // 143, as a shell reports a command they stopped. For the program's
    // main, before anything starts the engine.
    static void stopOnSignals();

    static constexpr int OK = 0;
    static constexpr int FAILED = 1;
    static constexpr int USAGE = 2;
    static constexpr int DEFAULT_SEEDS = 20;
};
