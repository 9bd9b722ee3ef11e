/*
 * Each reader asks the setup helpers afresh on every call and keeps no state. Colours and the flag
 * come through typed readers, and the prefix and folder come as raw key text.
 */
#include "calculators/logic/settings.h"

#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "common/setupstore.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::calc {

GeometrySettings readGeometrySettings() {
    using namespace setupini;
    GeometrySettings g;
    g.background = readSetupColour(geometrie::Podklad);
    g.pitch = readSetupColour(geometrie::RKruznice);
    g.hole = readSetupColour(geometrie::Kruznice);
    g.autoRecalc = readSetupBool(geometrie::Auto);
    return g;
}

int geometryDecimals() {
    const SetupStore *store = liveSetup();
    return store ? store->decimals() : 3;
}

QString blockPrefix() { return readSetup(setupini::editor::EnterText); }

// The key's text goes through localFolder, which is the only step between the stored value and the
// returned folder.
QString geometryFolder() { return localFolder(readSetup(setupini::adresar::Geometrie)); }

} // namespace velmora::calc
