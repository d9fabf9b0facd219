#pragma once
// The board's tile layer: 36 plain images of 26 x 26 frames drawn at scale
// 2 from (4, 106), row by row, under every entity. At rest the tiles form a
// faint checkerboard ("e/lineagetiles/0" on even tiles, "e/lineagetiles/1"
// on odd ones, at the stage's alphas); the tile under a speck with a lineage
// takes the lineage's texture (a stage-specific one where the atlas holds
// "e/lineagetiles/specific/<stage>/<abbr>"), the lineage's alpha on the
// stage and, when the player set one, the lineage's colour-blind tint
// ("colmod_<n>" of the live state; 0 and 0xFFFFFF mean none).
//
// The grid keeps no game state: it follows the speck events of the hub and
// reads the speck an event names and the live state. The tiles are built
// once, at the first level start or the first show, whichever comes first;
// each level start refills the textures from the atlas (so an atlas loaded
// again since is used), resets every tile and recolours the tiles of the
// specks already on the board. Every tile access goes through `tileAt`: a
// column or row outside 0 to 5, or any tile before the build, does nothing.
// A stage outside 1 to 6 leaves the tile as it is and logs once.
//
// Event payloads are checked: member 0 must be a speck (`Unit`); the placed
// event traces the two warnings of a bad payload, the others ignore it
// quietly. The grid lives for the run and never removes its listeners.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Texture.h"

namespace gridvale::entities {
class Unit;
}

namespace gridvale::display::core {

class ColouredGrid : public platform::Sprite {
public:
    using TextureMap = std::map<std::string, std::shared_ptr<platform::Texture>>;

    ColouredGrid();

    void build();
    void replaceAllTiles();
    void setDefaultTile(int x, int y);
    // The tile in column x, row y; null outside 0 to 5 or before the build.
    platform::Image* tileAt(int x, int y) const;
    // The stage-specific textures of stage 1 to 6; null for any other stage.
    TextureMap* getSpTxs(int stage);

    void onUnitPlaced(entities::Unit* unit);
    void onUnitPlacedEvent(platform::Event* event);
    void onUnitMoved(entities::Unit* unit);
    void onUnitUnplaced(entities::Unit* unit);
    void onUnitUnplacedEvent(platform::Event* event);
    void onForced(bool flag);
    void onForcedEvent(platform::Event* event);

    void setVisibility(bool value) { setVisible(value); }
    void setVisibilityEventTrue(platform::Event*) { setVisible(true); }
    void setVisibilityEventFalse(platform::Event*) { setVisible(false); }
    // Showing the grid before its first build builds it.
    void setVisible(bool value) override;

    bool built() const { return built_; }
    const std::vector<std::shared_ptr<platform::Texture>>& linTexs() const { return linTexs_; }

    // Alpha tables: the stage lists are indexed by the stage (0 unused), the
    // lineage table by [lineage id - 1][stage - 1].
    static const double stage_alphas_light[7];
    static const double stage_alphas_dark[7];
    static const double stage_lineages[8][6];

private:
    void fillTextures();
    // The current stage when it is 1 to 6; otherwise 0, logged once.
    int drawableStage();

    std::vector<std::shared_ptr<platform::Texture>> linTexs_;
    TextureMap spTxs_Stg_[6];
    std::vector<std::vector<std::shared_ptr<platform::Image>>> tiles_;
    bool built_ = false;
    bool badStageLogged_ = false;
};

}  // namespace gridvale::display::core
