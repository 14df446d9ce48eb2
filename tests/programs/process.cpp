/*
 * Runs child programs for the tests: the constructor spawns one with both output streams going to
 * a file, and finish() polls until it can be reaped. `_id` is the state they share: it stays set
 * until the child has been reaped and is then 0, so that no later call signals or waits for a
 * process id that the system may have given to another program.
 */
#include "programs/process.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dv::test {

Process::Process(std::vector<std::string> command, std::filesystem::path outputFile)
    : _outputFile(std::move(outputFile)) {
    std::vector<char*> arguments;
    for (std::string& word : command) {
        arguments.push_back(word.data());
    }
    // The array borrows the strings of `command`, and exec finds its end by this null.
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added, so stderr joins the file only because stdout was opened
    // on it first.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int error = posix_spawnp(&_id, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), command.front());
    }
}

Process::~Process() {
    // Asked first, a display server tidies its socket away.
    if (_id != 0 && terminate() == -1 && _id != 0) {
        // A death by signal also gives -1 but clears `_id`; only a child that outlasted the wait
        // gets here.
        kill(_id, SIGKILL);
        waitpid(_id, nullptr, 0);
    }
}

int Process::finish() {
    int status = 0;
    // WNOHANG gives 0 while the child runs. On a timeout `_id` is kept, so a later call can still
    // reap it.
    if (_id == 0 || !eventually([&] { return waitpid(_id, &status, WNOHANG) == _id; })) {
        return -1;
    }
    _id = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Process::terminate() {
    if (_id != 0) {
        kill(_id, SIGTERM);
    }
    return finish();
}

std::string Process::output() const {
    return readFile(_outputFile);
}

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string readFile(const std::filesystem::path& file) {
    std::ostringstream text;
    // A file that cannot be opened yields no characters; that sets only the fail bit of `text`,
    // which stays empty.
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

} // namespace dv::test
