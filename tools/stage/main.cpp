// puddlestep-stage: check, draw and play the stages of a resource folder
// with the game's own readers and engine (see StageTool for the commands);
// --version prints the game's version, which the tool shares.
#include <iostream>
#include <string>
#include <vector>

#include "tools/stage/StageTool.h"

int main(int argc, char** argv) {
    StageTool::stopOnSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments == std::vector<std::string>{"--version"}) {
        std::cout << "puddlestep-stage " << PUDDLESTEP_VERSION << '\n';
        return 0;
    }
    return StageTool::run(arguments, std::cout, std::cerr);
}
