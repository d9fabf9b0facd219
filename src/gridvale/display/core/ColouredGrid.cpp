/*
 * Draws the tile backdrop of the board: a faint checkerboard on which the tile of a placed unit
 * takes on the look of the unit's lineage. Level and placing events reach handlers that unpack the
 * unit and pass it to plain methods, which repaint single tiles with alphas chosen by the current
 * stage. The tile images are made late, by the first showing or the first level start; until then
 * tileAt answers null and the painting methods do nothing. Units in the storage row colour no
 * tile.
 */
#include "gridvale/display/core/ColouredGrid.h"

#include "Oper.h"
#include "Q.h"
#include "core/Log.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/util/kvas/ClassForKvaE.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"

namespace gridvale::display::core {

using ::core::Callback;
using data::LiveData;
using entities::Unit;
using util::kvas::ClassForKvaE;

namespace {

using VU = consts::VUNDERTHEHOOD;
constexpr int kSide = VU::unitboard_tiles_pls1;
constexpr int kStorageRow = VU::unitboard_storage_y;
// The level's stages 1 to 6, each with its own alphas and lineage looks.
constexpr int kStages = 6;

// Member 0 of the event's argument list, or null when there is none.
const ::core::Value* firstArg(platform::Event* event) {
    if (!event || !event->data().isList()) return nullptr;
    const ::core::ListPtr& list = event->data().asList();
    // Points into the event's own list, so it must not be kept beyond the handler.
    return list && !list->empty() ? &list->front() : nullptr;
}

}  // namespace

// Both checkerboard tables are indexed by the stage itself, so entry 0 is a filler.
const double ColouredGrid::stage_alphas_light[7] = {0, 0.02, 0.05, 0.03, 0.05, 0.04, 0.05};
const double ColouredGrid::stage_alphas_dark[7] = {0, 0.08, 0.05, 0.08, 0.05, 0.09, 0.05};
// Rows are lineage ids 1 to 8 and columns are stages 1 to 6, both less one: lineage 3 at stage 5
// is row 2, column 4, alpha 0.6.
const double ColouredGrid::stage_lineages[8][6] = {
    {0.21, 0.22, 0.21, 0.3, 0.21, 0.3},    // MAGICAL
    {0.14, 0.3, 0.14, 0.12, 0.14, 0.13},   // RANGED
    {0.35, 0.24, 0.45, 0.4, 0.6, 0.4},     // ROGUE
    {0.15, 0.34, 0.15, 0.2, 0.15, 0.19},   // WARMONGER
    {0.28, 0.16, 0.4, 0.21, 0.3, 0.22},    // MACABRE
    {0.13, 0.27, 0.12, 0.15, 0.15, 0.13},  // WISE
    {0.21, 0.22, 0.21, 0.22, 0.21, 0.22},  // LAWMEN
    {0.15, 0.34, 0.15, 0.2, 0.15, 0.2},    // MUSICAL
};

ColouredGrid::ColouredGrid() {
    using events::GameFlowEvt;
    using events::UICmdEvt;
    Oper::evtAlways(this, GameFlowEvt::LEVEL_ABOUTTOBEGIN, Callback::method(this, &ColouredGrid::replaceAllTiles));
    Oper::evtAlways(this, UICmdEvt::MAP_PLACED_UNIT, Callback::method(this, &ColouredGrid::onUnitPlacedEvent));
    Oper::evtAlways(this, UICmdEvt::UNPLACED_UNIT, Callback::method(this, &ColouredGrid::onUnitUnplacedEvent));
    // Placing and moving while placing share the handler of a finished placement, so the colour
    // follows the unit before it is set down.
    Oper::evtAlways(this, UICmdEvt::PLACING_UNIT, Callback::method(this, &ColouredGrid::onUnitPlacedEvent));
    Oper::evtAlways(this, UICmdEvt::PLACING_UNIT_MOVED, Callback::method(this, &ColouredGrid::onUnitPlacedEvent));
    Oper::evtAlways(this, UICmdEvt::COLGRID_FORCE, Callback::method(this, &ColouredGrid::onForcedEvent));
    // Passing false does not trigger the build, so constructing the grid needs no textures.
    setVisible(false);
    setTouchable(false);
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    Callback::method(this, &ColouredGrid::setVisibilityEventTrue), ::core::makeList({true}));
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE,
                    Callback::method(this, &ColouredGrid::setVisibilityEventFalse), ::core::makeList({false}));
}

ColouredGrid::TextureMap* ColouredGrid::getSpTxs(int stage) {
    return stage >= 1 && stage <= kStages ? &spTxs_Stg_[stage - 1] : nullptr;
}

void ColouredGrid::fillTextures() {
    auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
    for (int id : data::LineageTypes::all) {
        const std::string abbr = data::LineageTypes::abbr(id);
        // The vector is indexed by the id itself and grown as needed; an id missing from the list
        // leaves an empty slot.
        if (linTexs_.size() <= static_cast<std::size_t>(id)) linTexs_.resize(static_cast<std::size_t>(id) + 1);
        linTexs_[static_cast<std::size_t>(id)] = ClassForKvaE::kvaE("lineagetiles/" + abbr);
        for (int s = 1; s <= kStages; ++s) {
            const std::string name = "e/lineagetiles/specific/" + std::to_string(s) + "/" + abbr;
            // A look goes into the map when the atlas has it; for a missing one onUnitPlaced falls
            // back to the lineage's general texture.
            if (atlas && atlas->hasTexture(name)) (*getSpTxs(s))[std::to_string(id)] = atlas->getTexture(name);
        }
    }
}

void ColouredGrid::build() {
    if (built_) return;
    linTexs_.clear();
    for (auto& map : spTxs_Stg_) map.clear();
    fillTextures();
    tiles_.clear();
    for (int y = 0; y < kSide; ++y) {
        tiles_.emplace_back();
        for (int x = 0; x < kSide; ++x) {
            // An even sum of x and y takes one texture, an odd sum the other: (2, 4) is even, (2,
            // 5) is odd. setDefaultTile repeats this test and has to agree with it.
            auto tile = std::make_shared<platform::Image>(ClassForKvaE::kvaE((x + y) % 2 == 0 ? "lineagetiles/0"
                                                                                             : "lineagetiles/1"));
            addChild(tile);
            tile->setX(util::GameUtil::tileLeft(x));
            tile->setY(util::GameUtil::tileTop(y));
            tile->setScale(2);
            tiles_.back().push_back(std::move(tile));
        }
    }
    // The base method is called on purpose: built_ is still false here, so this class's own
    // setVisible would start the build again.
    platform::Sprite::setVisible(true);
    built_ = true;
}

void ColouredGrid::setVisible(bool value) {
    if (value && !built_) build();
    platform::Sprite::setVisible(value);
}

platform::Image* ColouredGrid::tileAt(int x, int y) const {
    if (x < 0 || x >= kSide || y < 0 || y >= kSide || !built_) return nullptr;
    // Rows come first, so y is the outer index.
    return tiles_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)].get();
}

int ColouredGrid::drawableStage() {
    const int stage = LiveData::current_stage;
    if (stage >= 1 && stage <= kStages) return stage;
    // Logged once, since a full repaint asks for the stage again at each tile.
    if (!badStageLogged_) {
        badStageLogged_ = true;
        ::core::Log::error("ColouredGrid: stage " + std::to_string(stage) + " is not 1 to 6; tiles left as they are");
    }
    return 0;
}

void ColouredGrid::setDefaultTile(int x, int y) {
    platform::Image* tile = tileAt(x, y);
    if (!tile) return;
    const int stage = drawableStage();
    if (stage == 0) return;
    const bool even = (x + y) % 2 == 0;
    // Texture, alpha and tint are all put back, because a lineage look can change all three.
    tile->setTexture(ClassForKvaE::kvaE(even ? "lineagetiles/0" : "lineagetiles/1"));
    tile->setAlpha(even ? stage_alphas_dark[stage] : stage_alphas_light[stage]);
    tile->setColor(0xFFFFFF);
}

void ColouredGrid::onUnitPlaced(Unit* unit) {
    // Nothing to draw on before the first build.
    if (!unit || unit->lineage == 0 || !built_) return;
    // The tile left behind is reset before the new one is painted, so a unit put down again on the
    // same tile still ends with its lineage look. A last x of -1 or a last row in storage means
    // there is no tile to reset.
    if (unit->lastTileX != -1 && unit->lastTileY != kStorageRow) setDefaultTile(unit->lastTileX, unit->lastTileY);
    const int cx = unit->get_currTileX();
    const int cy = unit->get_currTileY();
    // The return comes after the reset, so a unit going back to storage leaves no colour on the
    // board.
    if (cy == kStorageRow) return;
    platform::Image* tile = tileAt(cx, cy);
    if (!tile) {
        Oper::tr(::core::makeList({unit->abbr, cx, cy}));
        Oper::tr(::core::makeList({"BAD!"}));
        return;
    }
    const int id = unit->lineage;
    if (id < 1 || id > 8) return;  // no lineage the tables know
    const int stage = drawableStage();
    if (stage == 0) return;
    std::shared_ptr<platform::Texture> texture;
    if (TextureMap* special = getSpTxs(stage)) {
        auto it = special->find(std::to_string(id));
        if (it != special->end()) texture = it->second;
    }
    if (!texture && static_cast<std::size_t>(id) < linTexs_.size()) texture = linTexs_[static_cast<std::size_t>(id)];
    tile->setTexture(texture);
    tile->setAlpha(stage_lineages[id - 1][stage - 1]);
    // The tint is optional: a missing one, 0 or white leaves the tile's colour as it is.
    if (const int* tint = LiveData::colmodField("colmod_" + std::to_string(id))) {
        if (*tint != 0 && *tint != 0xFFFFFF) tile->setColor(static_cast<std::uint32_t>(*tint));
    }
}

void ColouredGrid::onUnitPlacedEvent(platform::Event* event) {
    const ::core::Value* first = firstArg(event);
    if (!first) {
        Oper::tr(::core::makeList({"Warning: onUnitPlacedEvent received an event with invalid data."}));
        return;
    }
    Unit* unit = first->as<Unit>();
    if (!unit) {
        Oper::tr(::core::makeList({"Warning: onUnitPlacedEvent received data that was not a Unit."}));
        return;
    }
    onUnitPlaced(unit);
}

void ColouredGrid::onUnitMoved(Unit* unit) {
    // This clears the tile left behind and no more; colouring the new one is up to onUnitPlaced.
    if (unit && unit->lastTileX != -1 && unit->lastTileY != kStorageRow) setDefaultTile(unit->lastTileX, unit->lastTileY);
}

void ColouredGrid::onUnitUnplaced(Unit* unit) {
    if (!unit) return;
    // A unit still being placed is found by its current tile, a settled one by the tile it
    // occupies.
    const int x = unit->isPlacing ? unit->get_currTileX() : unit->occupyingX;
    const int y = unit->isPlacing ? unit->get_currTileY() : unit->occupyingY;
    if (y != kStorageRow) setDefaultTile(x, y);
}

void ColouredGrid::onUnitUnplacedEvent(platform::Event* event) {
    const ::core::Value* first = firstArg(event);
    // An event without a unit is passed over silently, while the placing handler traces a warning.
    if (Unit* unit = first ? first->as<Unit>() : nullptr) onUnitUnplaced(unit);
}

void ColouredGrid::onForced(bool flag) {
    // The unit comes from the placer, not from the event; the flag decides whether its tile is
    // painted or reset.
    Unit* placing = mstrmnds::MstMndUnitPlacer::currPlacing.get();
    if (!placing) return;
    if (flag) {
        onUnitPlaced(placing);
    } else if (placing->get_currTileY() != kStorageRow) {
        setDefaultTile(placing->get_currTileX(), placing->get_currTileY());
    }
}

void ColouredGrid::onForcedEvent(platform::Event* event) {
    const ::core::Value* first = firstArg(event);
    // A missing or non-boolean argument counts as false and so resets the tile.
    onForced(first && first->isBool() && first->asBool());
}

void ColouredGrid::replaceAllTiles() {
    // A level start builds the grid if no showing has done so yet, and build also makes it
    // visible.
    if (!built_) build();
    // Repeated at each level start, so textures that have become available since the build are
    // picked up.
    fillTextures();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) setDefaultTile(x, y);
    // Units are painted after the whole board is reset; the other way round the resets would wipe
    // their tiles.
    for (const auto& ref : Q::getObjects(consts::QCollectionsGame::UNIT))
        if (auto* unit = ref.as<Unit>()) onUnitPlaced(unit);
}

}  // namespace gridvale::display::core
