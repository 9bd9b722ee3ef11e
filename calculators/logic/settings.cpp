#include "calculators/logic/settings.h"

#include "common/ini.h"
#include "common/setupkeys.h"
#include "common/programfolder.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::calc {

GeometrySettings readGeometrySettings() {
    using namespace setupini;
    const IniFile ini(setupIniPath());
    GeometrySettings g;
    g.background = readSetupColour(ini, geometrie::Podklad);
    g.pitch = readSetupColour(ini, geometrie::RKruznice);
    g.hole = readSetupColour(ini, geometrie::Kruznice);
    g.autoRecalc = readSetupBool(ini, geometrie::Auto);
    return g;
}

void keepGeometrySettings(SetupWriter &writer) {
    for (const SetupKey &row : setupini::geometrie::all)
        writer.keep(row);
}

namespace {
int &decimalsChoice() {
    static int d = 3;
    return d;
}
} // namespace

int geometryDecimals() { return decimalsChoice(); }

void setGeometryDecimals(int decimals) {
    if (decimals >= 2 && decimals <= 4)
        decimalsChoice() = decimals;
}

QString blockPrefix() { return readSetup(setupini::editor::EnterText); }

QString geometryFolder() { return localFolder(readSetup(setupini::adresar::Geometrie)); }

} // namespace velmora::calc
