#pragma once
// The codes of a tutorial step: the cover's two opacities, how the cover
// shows when a step starts, and the tile cursor's tutorial states. The
// scripts and the conductor use the plain values; these names say what they
// mean.

namespace gridvale::data {

class TutorialDataTypes {
public:
    TutorialDataTypes() = delete;

    static constexpr double def_alphas_cover_normal = 0.5;
    static constexpr double def_alphas_cover_light = 0.33;

    enum CoverShowType : int {
        COVER_SHOWTYPE_DEFAULT = 0,               // from transparent to 0.5
        COVER_SHOWTYPE_MAINTAIN = 1,              // leave the cover as it is
        COVER_SHOWTYPE_MAINTAIN_THENFADEOUT = 2,  // fade the cover out
        COVER_SHOWTYPE_LIGHTER = 3,               // from its opacity to 0.33
        COVER_SHOWTYPE_DEFAULT_NOALPHAFORCE = 4,  // from its opacity to 0.5
    };

    enum CursorStatus : int {
        CURSOR_SHOW = 0,            // cursor and coloured grid on
        CURSOR_HIDE = 1,            // cursor, grid and the speck in hand hidden
        CURSOR_SEMIHIDE = 2,        // cursor hidden, grid and speck kept
        CURSOR_HIDENEXTISSUED = 3,  // (future status) hide at the next issue
    };
};

}  // namespace gridvale::data
