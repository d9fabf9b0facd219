/*
 * Decodes the bands of packed pages on one background thread, while the main thread can take any
 * band the worker has not claimed. Each band has an atomic state, and whoever moves it to DECODING
 * by compare-and-exchange is the one that writes its memory. Making a page queues it; the worker
 * claims a band, decodes it and publishes it, and ensureBand either finds it decoded, waits for it
 * or decodes it itself. The mutex guards the queue and the worker's flags, not the pixels. A page
 * must be closed before its packed bytes go.
 */
#include "platform/textures/PageDecoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/app/HelperThread.h"

namespace platform {

namespace {
std::atomic<int> byWorker{0}, onMainThread{0};

constexpr HelperThread::Kind kDecoder{"the thread that decodes the pictures",
                                      "each is decoded on the main thread where it is first drawn"};
}  // namespace

// The worker: pages with bands still packed, taken one band at a time,
// oldest page first (the order they will be drawn in).
class PageDecoder {
public:
    static PageDecoder& instance() {
        // Never destroyed, its thread never joined: textures held by statics
        // may give bands back during the process's end, and a worker waiting
        // for work ends with the process.
        static auto* decoder = new PageDecoder();
        return *decoder;
    }

    void add(const std::shared_ptr<DecodedPage>& page) {
        {
            std::lock_guard lock(mutex_);
            if (!started_) {
                // Without a worker (none could be made) every band is decoded
                // where it is first read; the next page tries again.
                std::thread worker = HelperThread::start(kDecoder, [this] { run(); });
                // The page is not queued here, so its bands stay PACKED until ensureBand claims
                // them.
                if (!worker.joinable()) return;
                worker.detach();
                started_ = true;
            }
            // The queue holds weak pointers, so a waiting page can be freed by its owner; the
            // worker drops the dead entry on its next scan.
            pages_.push_back(page);
        }
        wake_.notify_one();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        // A page leaves the list only when a scan finds no packed band in it, which is after its
        // last claimed band was finished. Without a worker this returns at once instead of waiting
        // for a signal that would not come.
        idle_.wait(lock, [&] { return !started_ || (pages_.empty() && !busy_); });
    }

private:
    [[noreturn]] void run() {
        for (;;) {
            std::shared_ptr<DecodedPage> page;
            int band = -1;
            {
                std::unique_lock lock(mutex_);
                for (;;) {
                    // Each scan starts again at the front, so a page's packed bands are all
                    // claimed before the next page's. The iterator moves on only by erasing.
                    for (auto it = pages_.begin(); it != pages_.end() && !page;) {
                        auto candidate = it->lock();
                        band = candidate ? candidate->claimAhead() : -1;
                        if (band >= 0) {
                            page = std::move(candidate);
                        } else {
                            // Nothing left packed (a band is only until
                            // it is first decoded): done with the page.
                            it = pages_.erase(it);
                        }
                    }
                    busy_ = page != nullptr;
                    if (page) break;
                    idle_.notify_all();
                    // The scan and the start of this wait happen under one lock, so a page added
                    // in between cannot be missed.
                    wake_.wait(lock);
                }
            }
            // Decoding runs outside the lock, so add does not wait for it. The band is fully
            // written before finish publishes it.
            page->finish(band, page->decode(band));
            ++byWorker;
            // The last holder of a dropped page unmaps it here.
            page.reset();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::weak_ptr<DecodedPage>> pages_;
    bool busy_ = false;
    bool started_ = false;
};

DecodedPage::DecodedPage(const PackedPage::View& page, std::uint8_t* memory, std::size_t bytes)
    : page_(page), memory_(memory), bytes_(bytes),
      states_(std::make_unique<std::atomic<std::uint8_t>[]>(static_cast<std::size_t>(page.bands()))),
      damaged_(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(page.bands()))),
      runs_(static_cast<std::size_t>(page.bands())),
      runsKnown_(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(page.bands()))) {
    for (int b = 0; b < page.bands(); ++b) states_[b] = PACKED, damaged_[b] = false, runsKnown_[b] = false;
}

std::shared_ptr<DecodedPage> DecodedPage::make(const PackedPage::View& page) {
    const std::size_t bytes = page.pixelBytes();
    // A private mapping starts on a memory page boundary and reads as 0 until written, which lets
    // giveBackBand return parts of it with madvise.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    std::shared_ptr<DecodedPage> decoded(new DecodedPage(page, static_cast<std::uint8_t*>(memory), bytes));
    // From here the worker may already be decoding, so the page has to be fully built first.
    PageDecoder::instance().add(decoded);
    return decoded;
}

DecodedPage::~DecodedPage() { munmap(memory_, bytes_); }

// The caller must have claimed the band. A failed decode may leave partial rows, so they are
// cleared before the runs are noted, and a damaged band has no opaque texels.
bool DecodedPage::decode(int band) {
    bool damaged = false;
    if (!page_.decodeBand(band, {memory_, bytes_})) {
        const int first = band * page_.bandRows, rows = std::min(page_.bandRows, page_.height - first);
        std::memset(memory_ + page_.rowBytes() * first, 0, page_.rowBytes() * rows);
        damaged = true;
    }
    if (!runsKnown_[band].load(std::memory_order_acquire)) noteRuns(band);
    return damaged;
}

// Alphas 255 255 0 255 255 255 in a first row of width 6 give the pairs 0,2 and 3,6. rowStart
// counts values in pairs, not runs, so the next row starts at 4.
void DecodedPage::noteRuns(int band) {
    Runs& runs = runs_[band];
    const int first = band * page_.bandRows, rows = std::min(page_.bandRows, page_.height - first);
    runs.rowStart.reserve(static_cast<std::size_t>(rows) + 1);
    for (int y = first; y < first + rows; ++y) {
        runs.rowStart.push_back(static_cast<std::uint32_t>(runs.pairs.size()));
        const std::uint8_t* alpha = memory_ + page_.rowBytes() * y + 3;
        for (int x = 0; x < page_.width;) {
            while (x < page_.width && alpha[4 * x] != 255) ++x;
            const int start = x;
            while (x < page_.width && alpha[4 * x] == 255) ++x;
            if (x > start) runs.pairs.insert(runs.pairs.end(), {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x)});
        }
    }
    runs.rowStart.push_back(static_cast<std::uint32_t>(runs.pairs.size()));
    runs.pairs.shrink_to_fit();
    // The release store comes last, so a thread that sees the flag through runsKnown also sees the
    // finished vectors.
    runsKnown_[band].store(true, std::memory_order_release);
}

bool DecodedPage::runsKnown(int band) const { return runsKnown_[band].load(std::memory_order_acquire); }

// The rows must lie inside this band. Runs are as long as they can be, so an opaque span fits in a
// single run. With runs [0, 2) and [3, 6), columns [3, 5) pass, while [1, 4) fails because its run
// ends at 2.
bool DecodedPage::opaqueInBand(int band, int x0, int y0, int x1, int y1) const {
    const Runs& runs = runs_[band];
    const int first = band * page_.bandRows;
    for (int y = y0; y < y1; ++y) {
        // The run that starts at or before x0, if it reaches x1.
        const auto begin = runs.pairs.begin() + runs.rowStart[y - first];
        const auto end = runs.pairs.begin() + runs.rowStart[y - first + 1];
        std::size_t lo = 0, hi = static_cast<std::size_t>(end - begin) / 2;
        // Ends with lo as the number of runs that start at or before x0, so the candidate is run
        // lo - 1, and 0 means there is none.
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (begin[2 * mid] <= x0) lo = mid + 1;
            else hi = mid;
        }
        if (lo == 0 || begin[2 * (lo - 1) + 1] < x1) return false;
    }
    return true;
}

int DecodedPage::claimAhead() {
    for (int b = 0; b < page_.bands(); ++b) {
        // Set anew for each band, because a failed exchange overwrites it with the state it found.
        std::uint8_t packed = PACKED;
        if (states_[b].compare_exchange_strong(packed, DECODING, std::memory_order_acq_rel)) return b;
    }
    return -1;
}

void DecodedPage::finish(int band, bool damaged) {
    // Stored before the state, whose release makes it visible to ensureBand once that reads
    // DECODED.
    damaged_[band].store(damaged, std::memory_order_relaxed);
    states_[band].store(DECODED, std::memory_order_release);
    states_[band].notify_all();
}

bool DecodedPage::ensureBand(int band) {
    for (;;) {
        std::uint8_t state = states_[band].load(std::memory_order_acquire);
        // The exchange clears the flag, so damage found by the worker is reported once.
        if (state == DECODED) return damaged_[band].exchange(false, std::memory_order_relaxed);
        if (state == DECODING) {
            states_[band].wait(DECODING, std::memory_order_acquire);
            continue;
        }
        // Fails if the worker claimed the band since the load; the loop then looks again and waits
        // for it.
        if (!states_[band].compare_exchange_strong(state, DECODING, std::memory_order_acq_rel)) continue;
        const bool damaged = decode(band);
        states_[band].store(DECODED, std::memory_order_release);
        states_[band].notify_all();
        ++onMainThread;
        return damaged;
    }
}

bool DecodedPage::bandDecoded(int band) const { return states_[band].load(std::memory_order_acquire) == DECODED; }

void DecodedPage::giveBackBand(int band) {
    // A band still packed or being decoded is left alone, since the worker may be writing to it.
    if (!bandDecoded(band)) return;
    // The memory pages wholly inside the band (a page it shares with a
    // neighbour stays).
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const int first = band * page_.bandRows, last = std::min(page_.height, first + page_.bandRows);
    const auto begin = reinterpret_cast<std::uintptr_t>(memory_ + page_.rowBytes() * first);
    const auto stop = reinterpret_cast<std::uintptr_t>(memory_ + page_.rowBytes() * last);
    // The start rounds up and the end down: with 4096-byte memory pages, bytes 5000 to 20000 give
    // back 8192 to 16384. A small band can leave nothing between them, which the next check
    // catches before the unsigned length wraps.
    const std::uintptr_t from = (begin + pageSize - 1) / pageSize * pageSize, to = stop / pageSize * pageSize;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    // Marked differently from PACKED so that claimAhead passes over it.
    states_[band].store(GIVEN_BACK, std::memory_order_release);
}

// Once a band is CLOSED, claimAhead cannot take it. The worker may still hold the page for a
// moment afterwards, but it no longer reads the packed bytes.
void DecodedPage::close() {
    for (int b = 0; b < page_.bands(); ++b) {
        for (std::uint8_t state = states_[b].load(std::memory_order_acquire); state != CLOSED;
             state = states_[b].load(std::memory_order_acquire)) {
            if (state == DECODING) {
                // The wait ends when the worker publishes the band; the loop then reads the state
                // again and closes it.
                states_[b].wait(DECODING, std::memory_order_acquire);
            } else if (states_[b].compare_exchange_strong(state, CLOSED, std::memory_order_acq_rel)) {
                break;
            }
        }
    }
}

int DecodedPage::bandsDecodedByWorker() { return byWorker.load(); }
int DecodedPage::bandsDecodedOnMainThread() { return onMainThread.load(); }
void DecodedPage::waitForWorker() { PageDecoder::instance().waitIdle(); }

}  // namespace platform
