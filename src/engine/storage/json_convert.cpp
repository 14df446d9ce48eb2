/*
 * Turns JSON text into typed results through a `Receiver`, either at once on the calling thread or
 * in stages on workers. An asynchronous read is one `Reading`, which `runStages` takes through
 * finding the elements, reading them in parallel and wrapping up the result. The stages share
 * their state through the fields of the `Reading`, so each must have ended before the next begins.
 * Only the parallel stage is held to one read at a time by the gate. A document without elements
 * to share out gets its result in the first stage, and the others are skipped.
 */
#include "engine/storage/json_convert.h"

#include "core/async/gate.h"
#include "core/text/utf16.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"
#include "engine/loop/worker_pool.h"
#include "engine/storage/files.h"
#include "engine/storage/json_slices.h"

#include <atomic>
#include <barrier>
#include <thread>

namespace dv::engine::JsonConvert2 {
namespace {

using detail::Method;

/// One read at a time keeps the processors busy, so that the frames go on.
struct ParallelParseGate : Gate {};

// Runs from its construction, or from when a new one is assigned to it. The steady clock keeps a
// change of the system's time out of the figures.
class Stopwatch {
public:
    long long milliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

/// UTF-8, unless a byte-order mark says UTF-16.
std::string decodeText(std::string bytes) {
    // The mark decides the byte order, and the text after it is converted. The bytes FF FE 41 00
    // are little-endian: the loop takes 00 as the high byte and 41 as the low one, which gives
    // U+0041.
    const bool isBigEndian = bytes.starts_with("\xFE\xFF");
    if (!isBigEndian && !bytes.starts_with("\xFF\xFE")) {
        return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    }
    std::u16string units;
    // Starts after the two bytes of the mark. The bound `i + 1` drops an odd byte at the end
    // instead of reading past it.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[isBigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[isBigEndian ? i + 1 : i]);
        units.push_back(static_cast<char16_t>(high << 8 | low));
    }
    return ToUtf8(units);
}

// Only a file's bytes are looked at for a byte-order mark; text that is passed in directly goes on
// to the parser as it is.
std::string documentText(std::string str, StrType strType) {
    switch (strType) {
    case StrType::Json:
        return str;
    case StrType::FilePath:
        return decodeText(readFile(str));
    }
    throw UnmatchedCase(strType);
}

/// Runs `step` for every index, in batches that the threads share, and gives how many of them took part. After a
/// failure no further index is started.
int forEachInParallel(std::size_t count, std::size_t batchSize, const std::function<void(std::size_t)>& step) {
    // A single element is not worth a second thread, so the caller then does all the work itself.
    const int threadCount = count > 1 ? GetJsonParseMaxDegreeOfParallelism() : 1;
    // `next` hands out the indexes, and each goes to one thread. `batchStart` needs no atomic: it
    // changes only in the barrier's completion step, while all threads are waiting there.
    std::atomic<std::size_t> next = 0;
    std::atomic<int> threadsUsed = 0;
    std::atomic<bool> hasFailed = false;
    std::exception_ptr failure;
    std::size_t batchStart = 0;
    // Threads that find a batch used up still raise `next` past its end, so it is set back to the
    // exact start of the next batch. With 130 elements in batches of 64, `batchStart` goes through
    // 0, 64 and 128, and at 192 the threads stop.
    std::barrier batchDone(threadCount, [&]() noexcept { next = batchStart += batchSize; });

    const auto work = [&] {
        bool isUsed = false;
        while (batchStart < count) {
            // A failure ends this inner loop but not the outer one. Each thread must go on to
            // arrive at the barrier once per batch, or the other would wait there forever.
            for (std::size_t i = 0; !hasFailed && (i = next++) < std::min(count, batchStart + batchSize);) {
                isUsed = true;
                try {
                    step(i);
                } catch (...) {
                    // The exchange lets only the first failure through, so two threads never write
                    // `failure` at once. An exception must not leave `work`, as on the second
                    // thread it would end the program.
                    if (!hasFailed.exchange(true)) {
                        failure = std::current_exception();
                    }
                }
            }
            batchDone.arrive_and_wait();
        }
        threadsUsed += isUsed;
    };
    {
        // The end of this block joins the second thread. Only after that may `failure` be read,
        // and the locals that `work` refers to go away.
        const std::jthread second = threadCount > 1 ? std::jthread(work) : std::jthread();
        work();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return threadsUsed;
}

/// One asynchronous read. Its stages run on workers, one after another.
class Reading {
public:
    Reading(detail::Request request, std::shared_ptr<detail::Receiver> receiver)
        : _request(std::move(request)), _receiver(std::move(receiver)) {}

    std::string title() const {
        if (_request.method == Method::Whole) {
            return format("json parse async `{}`", _request.debugName);
        }
        return format("json parse parallel{} `{}` (wall-clock)", _request.method == Method::Slices ? "-slice" : "",
                      _request.debugName);
    }

    /// False if there are no elements to share out, and the result is there already.
    bool locateElements() {
        // This moves the text out of the request, so the stage can run only once. The total time
        // is restarted on the next line, after the file has been read and decoded, so it leaves
        // the disk out but includes the later wait at the gate.
        _text = documentText(std::move(_request.str), _request.strType);
        _total = {};
        if (_request.method == Method::Slices) {
            return locateSlices();
        }
        // The element methods need an object at the top, while a whole read accepts any JSON
        // value.
        namingTheDocument([&] {
            _document = Json::parse(_text);
            if (_request.method != Method::Whole && !_document.isObject()) {
                _document.throwExpected("an object");
            }
        });
        _locateTime = _total.milliseconds();
        if (_request.method == Method::Dictionary) {
            // The element pointers lead into `_document`, which must stay unchanged until
            // `readElements` is done. Keys and elements are added in step, so that index i means
            // the same member in both.
            for (const Json::Member& member : _document.members()) {
                _keys.push_back(member.key);
                _elements.push_back(&member.value);
            }
            return true;
        }
        // For a whole read this is null, so it falls through to `readWhole`. So does an array read
        // whose property is missing or holds something other than an array.
        const Json* array = _request.method == Method::Array ? _document.find(_request.arrayPropertyName) : nullptr;
        if (array && array->isArray()) {
            for (const Json& element : array->elements()) {
                _elements.push_back(&element);
            }
            return true;
        }
        _receiver->readWhole(_document);
        if (_request.method == Method::Array) {
            Log::toConsole(LogT::Info, format("----[json-parallel:{}] len={} parse={}ms FALLBACK total={}ms",
                                              _request.debugName, length(), _locateTime, _total.milliseconds()));
        }
        return false;
    }

    // `reserve` must come first: it makes a slot for every index, so that the threads then fill
    // separate slots without a lock and without the storage moving.
    void readElements() {
        constexpr std::size_t SLICES_PER_BATCH = 64;
        const Stopwatch stopwatch;
        _receiver->reserve(count());
        if (_request.method == Method::Slices) {
            // Each slice is parsed here on its own, so the values of a large array are never all
            // held as `Json` together. The other methods have parsed already and use a single
            // batch of `count()` elements.
            _threadsUsed = forEachInParallel(count(), SLICES_PER_BATCH, [&](std::size_t i) {
                _receiver->readElement(
                    i, Json::parse(std::string_view(_text).substr(_slices[i].start, _slices[i].length)));
            });
        } else {
            forEachInParallel(count(), count(), [&](std::size_t i) { _receiver->readElement(i, *_elements[i]); });
        }
        _parallelTime = stopwatch.milliseconds();
    }

    // Runs after every element has been read. The stopwatch starts here and is read right after
    // the receiver's `wrap`, so "ctor" covers only the building of the result.
    void wrap(long long waitTime) {
        const Stopwatch stopwatch;
        _receiver->wrap(_keys);
        const std::string times = format("wait={}ms parallelFor={}ms ctor={}ms total={}ms", waitTime, _parallelTime,
                                         stopwatch.milliseconds(), _total.milliseconds());
        Log::toConsole(
            LogT::Info,
            _request.method == Method::Slices
                ? format("---[json-parallel-slice:{}] len={} elements={} find={}ms slice={}ms {} threadsUsed={}/{}",
                         _request.debugName, length(), count(), _locateTime, _sliceTime, times, _threadsUsed,
                         processorCount())
                : format("----[json-parallel:{}] len={} elements={} parse={}ms {}", _request.debugName, length(),
                         count(), _locateTime, times));
    }

private:
    bool locateSlices() {
        // A text that an interrupted write has cut short must not pass for a save with fewer records.
        namingTheDocument([&] { Json::checkObject(_text); });
        // The search relies on the check above, since it steps through the text without validating
        // it. The place it gives is a byte offset into `_text`.
        const Option<std::size_t> start = findArrayContent(_text, _request.arrayPropertyName);
        _locateTime = _total.milliseconds();
        // The result is wrapped from no elements at all, and false tells `runStages` that neither
        // the gate nor a further stage is needed.
        if (!start) {
            _receiver->wrap({});
            Log::toConsole(LogT::Warning,
                           format("---[json-parallel-slice:{}] property '{}' not found - returning empty. len={}",
                                  _request.debugName, _request.arrayPropertyName, length()));
            return false;
        }
        const Stopwatch stopwatch;
        _slices = SliceJsonObjectArrayElementRanges(_text, *start);
        _sliceTime = stopwatch.milliseconds();
        return true;
    }

    // Puts the debug name in front of a JSON error's message. Exceptions of other types pass
    // through unchanged.
    void namingTheDocument(const std::function<void()>& parse) const {
        try {
            parse();
        } catch (const JsonError& error) {
            throw JsonError(format("`{}`: {}", _request.debugName, error.what()));
        }
    }

    std::size_t count() const { return _request.method == Method::Slices ? _slices.size() : _elements.size(); }

    /// In characters.
    std::ptrdiff_t length() const {
        // Counts the bytes that are not UTF-8 continuation bytes, which have the form 10xxxxxx.
        // For "é", stored as C3 A9, only C3 counts, so the length is 1.
        return std::ranges::count_if(_text, [](char byte) { return (byte & 0xC0) != 0x80; });
    }

    detail::Request _request;
    std::shared_ptr<detail::Receiver> _receiver;
    // `_slices` holds offsets into this text, so it must not change after they are found.
    std::string _text;
    std::vector<JsonSlice> _slices;
    Json _document;
    std::vector<const Json*> _elements;
    std::vector<std::string> _keys;

    Stopwatch _total;
    long long _locateTime = 0;
    long long _sliceTime = 0;
    long long _parallelTime = 0;
    int _threadsUsed = 0;
};

// The coroutine and each worker's function hold a share of the `Reading`, so it outlives whichever
// stage is running.
Task<> runStages(std::shared_ptr<Reading> reading) {
    const LogTimeScope scope(reading->title(), true);
    if (!co_await runOnWorker([reading] { return reading->locateElements(); })) {
        co_return;
    }
    const Stopwatch waiting;
    // Taken only now, so that other reads can load and locate while one is in its parallel stage.
    // The time spent here is logged as "wait".
    Gate::Pass pass = co_await app().local<ParallelParseGate>().enter();
    const long long waitTime = waiting.milliseconds();
    co_await runOnWorker([reading] { reading->readElements(); });
    // Released before wrapping, which uses one worker, so that the next read can start its
    // parallel stage meanwhile.
    pass.release();
    co_await runOnWorker([reading, waitTime] { reading->wrap(waitTime); });
}

} // namespace

void InitIfNeeded() {
    // Read before the threads are started, so that the message can show the count from before.
    const std::size_t before = app().workers().threadCount();
    app().workers().startThreads(processorCount());
    Log::toConsole(LogT::Info,
                   format("----[JsonConvert2.cctor] ProcessorCount={0} ThreadPool.MinWorkers was={1} -> ensured>={0}",
                          processorCount(), before));
}

int GetJsonParseMaxDegreeOfParallelism() {
    // With eight processors this gives 2, with one it gives 1.
    return static_cast<int>(std::min<std::size_t>(processorCount(), 2));
}

Task<> detail::read(Request request, std::shared_ptr<Receiver> receiver) {
    const auto reading = std::make_shared<Reading>(std::move(request), std::move(receiver));
    // The gate must stay taken for as long as the workers run, even if the caller's scene is unloaded.
    return app().tasks().run([&] { return runStages(reading); });
}

// Reads on the calling thread, without the gate. The document lasts only until `use` returns, so
// `use` must not keep references into it.
void detail::readNow(const std::string& str, StrType strType, const std::string& debugName,
                     const std::function<void(const Json&)>& use) {
    const LogTimeScope scope(format("json parse `{}`", debugName), true);
    use(Json::parse(documentText(str, strType)));
}

} // namespace dv::engine::JsonConvert2
