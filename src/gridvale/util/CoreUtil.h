#pragma once
// The reader of the level file "assets/data/waves.xml": at start-up it
// completes the first campaign's ordinary level records from it, once,
// before any level is played. Each `lv` element with id N fills the record
// of level N + 1 (background, lineages, protectees, three-star thresholds,
// start-board ranges, casters and the enemies of every wave); records of
// puzzle levels and preconfigured ones are left alone.
//
// The file is part of the game: an element that names a level without a
// record, a file that does not parse and a walk over a node that is neither
// an element nor a document stop start-up with an error naming the fault;
// the records filled so far keep their values and the callback is not run.

#include <pugixml.hpp>

#include "core/Callback.h"

namespace gridvale::util {

class CoreUtil {
public:
    CoreUtil() = delete;

    // The callback given to `loadWavesData`, kept until the reading is done.
    static inline core::Callback onLoadedWavesData;

    // Reads the embedded level file, fills the records, then runs `onLoaded`
    // (no arguments; may be empty). All before it returns.
    static void loadWavesData(const core::Callback& onLoaded = {});
    // Fills the records from a parsed level file, then runs the kept callback.
    static void loadedWavesData(const pugi::xml_node& document);
};

}  // namespace gridvale::util
