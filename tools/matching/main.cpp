// match: fits a model to a test record with the native matching engine.
//
//   match REQUEST.json          (REQUEST "-": the request on standard input)
//   match --describe MODEL...
//
// The request and the answer are described in tools/match and MatchTool.h. The
// answer is one JSON object on standard output; a description one JSON object
// per model, one a line.
//
// Exit status: 0 with a converged answer; 1 with an answer that did not
// converge (an iteration or evaluation limit, a stop, a test at the answer that
// fails, a fit or a matched curve without a value: "converged" false and the
// reason); 2 for a bad request or an
// unknown model, with a message on standard error and before any fit. SIGINT or
// SIGTERM from the request's reading on stops the fit: the best point so far
// is answered (the start when the stop comes before the fit's first step), with
// "converged" false.

#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/tools/MatchTool.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

int Fail(const std::string& message) {
    std::cerr << "match: " << message << "\n";
    return 2;
}

std::string ReadRequest(const std::string& path) {
    if (path == "-") {
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw tavix::tools::EMatchRequest("cannot read the request file " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stop by signal: the signals are blocked in every thread and a watcher takes
// them with sigwait, so the stop is an ordinary call on the fit's control.
void WatchStopSignals(tavix::TFitControl& control) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals, &control] {
        int signal = 0;
        if (sigwait(&signals, &signal) == 0) {
            control.Stop();
        }
    }).detach();
}

} // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: match REQUEST.json | match --describe MODEL...";
    if (argc < 2) {
        return Fail(usage);
    }
    try {
        tavix::CheckProgramData(tavix::Folders().ProgramFolder, tavix::ProgramFolderCandidates(),
                                tavix::tools::MatchLanguage);
    } catch (const tavix::EFileError& error) {
        return Fail(error.what());
    }
    const std::string first = argv[1];
    try {
        if (first == "--describe") {
            if (argc < 3) {
                return Fail(usage);
            }
            for (int i = 2; i < argc; ++i) {
                std::cout << tavix::tools::DescribeModel(argv[i]).dump() << "\n";
            }
            return 0;
        }
        if (argc != 2) {
            return Fail(usage);
        }
        // The stop is watched from the start: a signal while the request is
        // read, checked or estimated stops the fit before its first step,
        // which then answers its start.
        tavix::TFitControl control;
        WatchStopSignals(control);
        tavix::tools::TMatch match(tavix::tools::ParseMatchRequest(ReadRequest(first)), &control);
        const nlohmann::ordered_json answer = match.Run(control);
        std::cout << answer.dump(1) << "\n";
        return answer.at("converged").get<bool>() ? 0 : 1;
    } catch (const tavix::tools::EMatchRequest& error) {
        return Fail(error.what());
    }
}
