#pragma once
// Packed atlas pages decoded off the main thread, ahead of their upload.
//
// A `DecodedPage` is the memory a packed page decodes into (mapped for it
// alone, nothing resident until written) with the state of each band:
// packed, being decoded, decoded, or given back. Whoever comes first decodes
// a band: the decoder's worker thread, which decodes every band still packed
// from the moment the page is made, so that the first frame that draws a
// page finds it decoded, or the main thread when it needs the band before
// the worker got to it (it then decodes it itself, or waits for the worker
// to finish the band it is on). Either way the band holds the same bytes, so
// what is drawn, and when, does not depend on the worker; where no worker
// thread can be made, the main thread decodes every band. A band given back
// (a renderer gives each band back once the driver holds it) is decoded
// again only where it is read again, on the reading thread.
//
// The worker owns nothing but bytes: it reads the page's packed bytes and
// writes the band it has claimed; it touches no texture, display object,
// timer or log. A texture that goes closes its page first (`close`), which
// waits for the band the worker may be on, so the bytes may go with it. A
// band it found damaged reads clear and is told on the main thread, when the
// band is first read there.
//
// Whoever decodes a band also notes where its rows are opaque (the runs of
// texels of full alpha), kept when the band goes back, so that asking
// whether a part of the page is opaque decodes nothing once the band was
// decoded before.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/textures/PackedPage.h"

namespace platform {

class DecodedPage {
public:
    // The memory for `page` (whose bytes must last), all of it packed; nullptr
    // when there is no memory for it. The worker starts on its bands at once.
    static std::shared_ptr<DecodedPage> make(const PackedPage::View& page);
    ~DecodedPage();
    DecodedPage(const DecodedPage&) = delete;
    DecodedPage& operator=(const DecodedPage&) = delete;

    std::uint8_t* data() const { return memory_; }
    std::size_t size() const { return bytes_; }
    const PackedPage::View& page() const { return page_; }

    // Main thread. Makes band `band` hold its pixels: decoded here unless the
    // worker has it, waited for while the worker is on it. True when the
    // band was found damaged by this decode (its rows read clear); tell it.
    bool ensureBand(int band);
    bool bandDecoded(int band) const;
    // Main thread. Whether every texel of columns [x0, x1) in rows [y0, y1)
    // of band `band` has full alpha; the band's runs must be known.
    bool runsKnown(int band) const;
    bool opaqueInBand(int band, int x0, int y0, int x1, int y1) const;
    // Main thread. The band's memory goes back to the system (the memory
    // pages wholly inside it, which read 0 until it is decoded again); the
    // worker leaves it be.
    void giveBackBand(int band);

    // Main thread. No band is decoded from now on: returns once the worker
    // is done with the band it may be on, so that the page's bytes may go.
    void close();

    // Bands decoded so far by the worker and by the main thread, in this
    // process (for tests and benchmarks).
    static int bandsDecodedByWorker();
    static int bandsDecodedOnMainThread();
    // Waits until the worker has nothing left to decode (tests).
    static void waitForWorker();

private:
    friend class PageDecoder;
    enum State : std::uint8_t { PACKED, DECODING, DECODED, GIVEN_BACK, CLOSED };
    DecodedPage(const PackedPage::View& page, std::uint8_t* memory, std::size_t bytes);
    // Decodes a claimed band, and notes its runs if not yet known; whether it
    // was damaged.
    bool decode(int band);
    void noteRuns(int band);
    // Worker: claims the first band still packed; -1 when none.
    int claimAhead();
    void finish(int band, bool damaged);

    PackedPage::View page_;
    std::uint8_t* memory_;
    std::size_t bytes_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> states_;
    std::unique_ptr<std::atomic<bool>[]> damaged_;  // decoded by the worker and not yet told
    // Per band: the runs of opaque texels of each row, as [start, end) pairs,
    // and the first pair of each row (one more for the end); written once,
    // by whoever first decodes the band, before `runsKnown_` is set.
    struct Runs {
        std::vector<std::uint16_t> pairs;
        std::vector<std::uint32_t> rowStart;
    };
    std::vector<Runs> runs_;
    std::unique_ptr<std::atomic<bool>[]> runsKnown_;
};

}  // namespace platform
