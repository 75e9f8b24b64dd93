// SPDX-License-Identifier: MIT
#include "tools/databuilder/speech.h"

#include "base/atomic_file.h"
#include "tools/databuilder/wave_rate.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// posix_spawn needs it to hand the child the current environment.
extern char **environ;

namespace fudemaru::databuild {
namespace {

// Runs `argv` with standard output and error going to `log`; the exit status, or a reason.
bool run(const std::vector<std::string> &args, const std::filesystem::path &log,
         std::string &error) {
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so the child cannot wait for input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The file actions run in order: fd 1 is opened on the log first, then fd 2 is made a copy of
    // it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // argv[0] must be a path, because posix_spawn does no PATH search. It returns an error number
    // instead of setting errno.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = args[0] + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    // The wait is retried when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = args[0] + ": " + std::strerror(errno);
            return false;
        }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    // The message quotes the first 300 characters of the log. An unreadable or empty log adds
    // nothing.
    std::string output;
    readWholeFile(log, output);
    error = args[0] +
            (WIFEXITED(status) ? " exited with " + std::to_string(WEXITSTATUS(status))
                               : std::string(" was killed")) +
            (output.empty() ? "" : ": " + output.substr(0, 300));
    return false;
}

// A RIFF/WAVE file with some sound in it: the header alone is 44 bytes.
bool looksLikeWave(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    std::error_code ec;
    // Fewer than 12 bytes makes in false. The file must also exceed 1000 bytes.
    return in && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0 &&
           std::filesystem::file_size(file, ec) > 1000;
}

} // namespace

SpeechResult synthesise(const Synthesiser &synth, const std::vector<SpeechJob> &work, int jobs,
                        const std::function<void()> &done) {
    // next hands each index to exactly one thread. failed stops all threads from taking new jobs
    // after the first error. lock guards result and the done calls.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    SpeechResult result;
    result.phonemes.resize(work.size());

    auto worker = [&] {
        while (!failed) {
            const std::size_t index = next++;
            if (index >= work.size())
                return;
            const SpeechJob &job = work[index];
            std::filesystem::path input = job.wav;
            // The .txt, .log and .trace files sit beside the .wav and are removed whatever the
            // outcome.
            input.replace_extension(".txt");
            std::filesystem::path log = job.wav;
            log.replace_extension(".log");
            std::filesystem::path trace = job.wav;
            trace.replace_extension(".trace");
            std::string error;
            Phonemes said;
            {
                std::ofstream text(input, std::ios::binary);
                text << job.text << '\n';
                if (!text.flush())
                    error = "cannot write " + input.string();
            }
            if (error.empty() && run({synth.program.string(), "-x", synth.dictionary.string(), "-m",
                                      synth.voice.string(), "-ow", job.wav.string(), "-ot",
                                      trace.string(), input.string()},
                                     log, error)) {
                std::string traceText;
                // convertWaveFile returns an empty string on success, and that string becomes the
                // job's error.
                if (!looksLikeWave(job.wav))
                    error = "no sound came out";
                else
                    error = convertWaveFile(job.wav, kSpeechRate);
                // An unreadable trace leaves said empty, so the check below reports it.
                if (error.empty() && readWholeFile(trace, traceText))
                    said = tracePhonemes(traceText);
                if (error.empty() && said.empty())
                    error = "no phonemes in the trace " + trace.string();
            }
            // Errors on removal are ignored, and the .wav is kept.
            std::error_code ec;
            std::filesystem::remove(input, ec);
            std::filesystem::remove(log, ec);
            std::filesystem::remove(trace, ec);
            std::lock_guard guard(lock);
            result.phonemes[index] = std::move(said);
            // Only the first failure is recorded. Threads still finish the jobs they already took,
            // storing their phonemes and calling done. Jobs never started keep empty phonemes.
            if (!error.empty() && !failed) {
                failed = true;
                result.ok = false;
                result.error = job.label + ": " + error;
            }
            if (done)
                done();
        }
    };
    std::vector<std::thread> threads;
    // At least one thread runs even when jobs is zero or negative.
    for (int i = 0; i < std::max(1, jobs); ++i)
        threads.emplace_back(worker);
    for (std::thread &t : threads)
        t.join();
    return result;
}

} // namespace fudemaru::databuild
