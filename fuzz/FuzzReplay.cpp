// The driver that stands in for libFuzzer where it is not linked (g++ builds): it replays every
// file it is given (folders are read recursively), and with --seconds it then mutates those
// inputs at random for that long. The input being tried when the process dies (a sanitizer
// finding, a failed check, a signal or a time-out) is written to the artifact file first, so it
// can be replayed.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// Runs a fuzz target over stored inputs, then over random variants of them. main sorts the files,
// installs the handlers and sends each file through runOne, which marks it as current while the
// target works on a copy. The inputs form the pool that mutate draws on, and each mutant goes
// through runOne and into the pool. The handlers read g_current and g_artifact, so the artifact
// name has to be set before installHandlers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so a target without this function still links; its address is then null, which main tests
// before calling it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Null in a build without a sanitizer runtime, so installHandlers tests it first.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

// A finding aborts, so that the input under test is kept whatever the environment's options say
// (an undefined-behaviour report otherwise ends the process without running the death callback).
extern "C" const char* __asan_default_options()
{
    // The abort raises SIGABRT, which brings the process to onFatalSignal.
    return "abort_on_error=1";
}
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:abort_on_error=1:print_stacktrace=1";
}

namespace {

using Bytes = std::vector<uint8_t>;

// Read by the signal handlers: the input under test and where to keep it.
const Bytes* g_current = nullptr;
std::string g_artifact = "fuzz-crash-input";

// Saves the input under test, at most once: after a sanitizer report both the death callback and
// the SIGABRT handler can arrive here. Between runs g_current is null and nothing is written. It
// keeps to open, write and close, which may be called in a signal handler, where stdio and
// allocation may not.
void keepCurrentInput()
{
    static volatile sig_atomic_t written = 0;
    if (g_current == nullptr || written) {
        return;
    }
    written = 1;
    // O_TRUNC empties an earlier artifact, so a shorter input does not keep the old one's tail.
    const int fd = ::open(g_artifact.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        const uint8_t* data = g_current->data();
        size_t left = g_current->size();
        // write may take fewer bytes than it was given, so the loop goes on from where it stopped;
        // an error ends it with what was written so far.
        while (left > 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n <= 0) {
                break;
            }
            data += n;
            left -= size_t(n);
        }
        ::close(fd);
    }
    static const char note[] = "\nfuzz: the failing input was written to the artifact file\n";
    // The size less one leaves out the terminating zero.
    [[maybe_unused]] const ssize_t ignored = ::write(2, note, sizeof note - 1);
}

// Keeps the input, then restores the default action and raises the signal again, so the process
// still dies of the original signal and its parent sees that. Without the reset the raise would
// lead back into this handler.
void onFatalSignal(int signal)
{
    keepCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onAlarm(int)
{
    static const char note[] = "\nfuzz: one input ran longer than the time-out\n";
    [[maybe_unused]] const ssize_t ignored = ::write(2, note, sizeof note - 1);
    keepCurrentInput();
    // _exit skips static destructors and exit handlers, which could hang or crash with the target
    // stopped halfway.
    _exit(70);
}

void installHandlers()
{
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal, onFatalSignal);
    }
    std::signal(SIGALRM, onAlarm);
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(keepCurrentInput);
    }
}

// Runs the target once. The input is held by reference and g_current points at it, so it must stay
// in place until the call returns. A time-out of 0 sets no alarm.
void runOne(const Bytes& input, unsigned timeoutSeconds)
{
    g_current = &input;
    if (timeoutSeconds > 0) {
        alarm(timeoutSeconds);
    }
    // A copy of exactly the input's size, so that reading past its end is an overflow the
    // address sanitizer sees.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size()]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
    if (timeoutSeconds > 0) {
        // Cancels the pending alarm, so that time spent between runs does not count against an
        // input.
        alarm(0);
    }
    g_current = nullptr;
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators take the bytes unformatted, so whitespace is kept.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text pieces that the readers care about, inserted now and then so that mutants reach past the
// JSON syntax and the number and date parsers more often than random bytes would.
const std::vector<std::string>& tokens()
{
    static const std::vector<std::string> list = {"{",
                                                  "}",
                                                  "[",
                                                  "]",
                                                  "\"",
                                                  ":",
                                                  ",",
                                                  "null",
                                                  "true",
                                                  "false",
                                                  "0",
                                                  "-1",
                                                  "1e300",
                                                  "-0",
                                                  "9007199254740993",
                                                  "9223372036854775807",
                                                  "18446744073709551616",
                                                  "0.5",
                                                  "\\u0000",
                                                  "\\ud800",
                                                  "\\\\",
                                                  "\n",
                                                  "\r\n",
                                                  " ",
                                                  "\t",
                                                  "\xe3\x80\x80",
                                                  "\xe6\x97\xa5",
                                                  "\xf0\x9f\x98\x80",
                                                  "\xcc\x81",
                                                  "\xe2\x80\xae",
                                                  "\xff",
                                                  "9999-12-31T23:59:59-14:00",
                                                  "0000-01-01T00:00:00Z",
                                                  "T",
                                                  "Z",
                                                  "+",
                                                  "%",
                                                  "%u",
                                                  "%%",
                                                  ";",
                                                  "=",
                                                  "[Desktop Entry]",
                                                  "/",
                                                  "~/",
                                                  "..",
                                                  "command+",
                                                  "shift",
                                                  "{query}",
                                                  "\xe6\x98\x8e\xe6\x97\xa5",
                                                  "\xe6\x99\x82",
                                                  "2:30"};
    return list;
}

// Applies one to six random edits to its own copy of the input, so the pool entry it came from
// stays as it was. The pool must not be empty. All choices come from the generator passed in, so
// the same seed, inputs and length limit give the same sequence of mutants.
Bytes mutate(Bytes input, const std::vector<Bytes>& pool, std::mt19937_64& random, size_t maxLength)
{
    // Gives 0 to n - 1, and 0 for n = 0 instead of dividing by zero. That 0 is no valid index into
    // an empty container, so the cases check for emptiness before they use it as one.
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
    const size_t steps = 1 + below(6);
    for (size_t step = 0; step < steps; ++step) {
        switch (below(10)) {
        case 0: // flip one bit
            if (!input.empty()) {
                // The exclusive-or with a single set bit always changes the byte.
                input[below(input.size())] ^= uint8_t(1u << below(8));
            }
            break;
        case 1: // one byte anew
            if (!input.empty()) {
                input[below(input.size())] = uint8_t(random());
            }
            break;
        case 2: { // insert random bytes
            // One more than the size lets the position be the end, so an empty input can grow too.
            const size_t at = below(input.size() + 1);
            const size_t count = 1 + below(4);
            for (size_t i = 0; i < count; ++i) {
                // The iterator is made anew each time, because an insertion may move the vector's
                // storage.
                input.insert(input.begin() + ptrdiff_t(at), uint8_t(random()));
            }
            break;
        }
        case 3: { // delete a range
            if (!input.empty()) {
                const size_t at = below(input.size());
                // The count is capped by what is left: at position 15 of 20 bytes it is 1 to 5, so
                // the range ends within the input.
                const size_t count = 1 + below(std::min<size_t>(16, input.size() - at));
                input.erase(input.begin() + ptrdiff_t(at), input.begin() + ptrdiff_t(at + count));
            }
            break;
        }
        case 4: { // repeat a range, for long runs
            if (!input.empty()) {
                const size_t at = below(input.size());
                const size_t count = 1 + below(std::min<size_t>(32, input.size() - at));
                // Copied out first, since a vector must not be given a range of itself to insert.
                const Bytes piece(input.begin() + ptrdiff_t(at), input.begin() + ptrdiff_t(at + count));
                const size_t times = 1 + below(8);
                for (size_t i = 0; i < times; ++i) {
                    input.insert(input.begin() + ptrdiff_t(at), piece.begin(), piece.end());
                }
            }
            break;
        }
        case 5: { // a piece of another input
            // This may be the entry the input was copied from, but it is a separate vector, so
            // inserting from it is allowed.
            const Bytes& other = pool[below(pool.size())];
            if (!other.empty()) {
                const size_t from = below(other.size());
                const size_t count = 1 + below(std::min<size_t>(64, other.size() - from));
                const size_t at = below(input.size() + 1);
                input.insert(input.begin() + ptrdiff_t(at), other.begin() + ptrdiff_t(from),
                             other.begin() + ptrdiff_t(from + count));
            }
            break;
        }
        case 6: { // a known token
            const std::string& token = tokens()[below(tokens().size())];
            const size_t at = below(input.size() + 1);
            input.insert(input.begin() + ptrdiff_t(at), token.begin(), token.end());
            break;
        }
        case 8: { // a quoted text's content replaced by a token, so dates and names change whole
            const size_t open =
                std::find(input.begin() + ptrdiff_t(below(input.size() + 1)), input.end(), '"') -
                input.begin();
            // The search may start inside a text and take its closing quote for an opening one. In
            // {"a":1} a start at 0 replaces the a; a start at 2 finds the second quote and no
            // further one, so close is the size and everything after that quote is replaced.
            if (open < input.size()) {
                const size_t close =
                    std::find(input.begin() + ptrdiff_t(open + 1), input.end(), '"') - input.begin();
                const std::string& token = tokens()[below(tokens().size())];
                input.erase(input.begin() + ptrdiff_t(open + 1), input.begin() + ptrdiff_t(close));
                input.insert(input.begin() + ptrdiff_t(open + 1), token.begin(), token.end());
            }
            break;
        }
        case 9: { // a number replaced by a token
            // The minus sign counts as part of a number, so a date such as 2024-06-11 is replaced
            // whole, while the colon in a time ends the run.
            auto isNumber = [](uint8_t c) {
                return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e';
            };
            size_t at = below(input.size() + 1);
            // Only a digit starts the run, so a leading minus stays: -12 with the token 0.5
            // becomes -0.5. A start in the middle of 2024 can leave 20 before the token.
            while (at < input.size() && !(input[at] >= '0' && input[at] <= '9')) {
                ++at;
            }
            if (at < input.size()) {
                size_t end = at;
                while (end < input.size() && isNumber(input[end])) {
                    ++end;
                }
                const std::string& token = tokens()[below(tokens().size())];
                input.erase(input.begin() + ptrdiff_t(at), input.begin() + ptrdiff_t(end));
                input.insert(input.begin() + ptrdiff_t(at), token.begin(), token.end());
            }
            break;
        }
        // Reached for the draw 7, which has no case of its own.
        default: { // a digit changed, so numbers and dates move across their limits
            std::vector<size_t> digits;
            for (size_t i = 0; i < input.size(); ++i) {
                if (input[i] >= '0' && input[i] <= '9') {
                    digits.push_back(i);
                }
            }
            if (!digits.empty()) {
                // The new digit may equal the old one, which leaves the input unchanged by this
                // step.
                input[digits[below(digits.size())]] = uint8_t('0' + below(10));
            }
            break;
        }
        }
    }
    // Cut once, after all the steps, so the input may exceed the limit in between. Only mutants
    // are cut; the given files are replayed at full length.
    if (input.size() > maxLength) {
        input.resize(maxLength);
    }
    return input;
}

void usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--seconds N] [--seed N] [--max-length N] [--timeout N] [--artifact FILE] "
                 "INPUT...\n"
                 "Runs every INPUT file (folders recursively); with --seconds, then runs random "
                 "mutations of them for N seconds.\n",
                 program);
}

} // namespace

// Returns 2 for a wrong option or a missing input and 0 when all runs end normally. A finding does
// not come back here: the process ends in a handler or in the sanitizer.
int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr) {
        // Called before the options are read, as it gets pointers to both and may change them.
        LLVMFuzzerInitialize(&argc, &argv);
    }
    double seconds = 0;
    // Random unless --seed is given; the value is printed before mutating, so that a run can be
    // repeated.
    unsigned long long seed = std::random_device{}();
    size_t maxLength = 16 * 1024;
    unsigned timeoutSeconds = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that comes last has no value, so it matches none of the named branches and
        // ends in the usage text.
        const bool hasValue = i + 1 < argc;
        if (argument == "--seconds" && hasValue) {
            seconds = std::atof(argv[++i]);
        } else if (argument == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--max-length" && hasValue) {
            maxLength = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--timeout" && hasValue) {
            timeoutSeconds = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--artifact" && hasValue) {
            g_artifact = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            usage(argv[0]);
            return 2;
        } else {
            inputs.emplace_back(argument);
        }
    }

    std::vector<std::filesystem::path> files;
    for (const auto& input : inputs) {
        std::error_code error;
        // With the error code a missing path gives false instead of an exception, and so reaches
        // the message below.
        if (std::filesystem::is_directory(input, error)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(input)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else if (std::filesystem::is_regular_file(input, error)) {
            files.push_back(input);
        } else {
            std::fprintf(stderr, "fuzz: no such input: %s\n", input.c_str());
            return 2;
        }
    }
    // Folders are listed in no fixed order. Sorting fixes each file's place in the pool, without
    // which the same seed would pick other inputs.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "fuzz: no inputs given\n");
        usage(argv[0]);
        return 2;
    }

    installHandlers();
    std::vector<Bytes> pool;
    for (const auto& file : files) {
        pool.push_back(readFile(file));
        // Printed before the run, so the last name in the log is the file that was being tried.
        std::fprintf(stderr, "fuzz: %s\n", file.c_str());
        runOne(pool.back(), timeoutSeconds);
    }
    std::fprintf(stderr, "fuzz: %zu inputs replayed, no finding\n", files.size());
    if (seconds <= 0) {
        return 0;
    }

    // Mutants that ran cleanly join a small ring, so mutations can build on each other.
    const size_t seedCount = pool.size();
    const size_t ringSize = 256;
    std::mt19937_64 random(seed);
    std::fprintf(stderr, "fuzz: mutating for %.0f s with --seed %llu\n", seconds, seed);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    unsigned long long runs = 0;
    size_t next = 0;
    // The clock is read only between runs, so the last input may go past the deadline.
    while (std::chrono::steady_clock::now() < deadline) {
        // The reference is used up by mutate before the pool changes below; a push_back could
        // leave it dangling.
        const Bytes& base = pool[random() % pool.size()];
        Bytes mutant = mutate(base, pool, random, maxLength);
        // Without --timeout a mutant gets ten seconds, whereas the replay above runs without a
        // limit.
        runOne(mutant, timeoutSeconds == 0 ? 10 : timeoutSeconds);
        ++runs;
        if (pool.size() < seedCount + ringSize) {
            pool.push_back(std::move(mutant));
        } else {
            // The given inputs stay at the front and are not overwritten. With 3 of them the pool
            // grows to 259 entries, then slots 3 to 258 are replaced in turn, the oldest mutant
            // first.
            pool[seedCount + next] = std::move(mutant);
            next = (next + 1) % ringSize;
        }
    }
    std::fprintf(stderr, "fuzz: %llu mutated inputs run, no finding\n", runs);
    return 0;
}
