// Expanding the batch template: every line, in both modes, over two stages and a plain group.
// Properties, for each script that is written:
// - no mark that carries a value inside command text reaches the script;
// - the stage of each script line (what the run panel reports a stage's state by) is known for
//   exactly the lines the script has, so no line's state goes to a neighbour's stage;
// - a refusal names a line of the template.
#include "FuzzInput.h"
#include "runwright/core/run/ScriptMarkers.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"

namespace {

void requireWritten(const QStringList& template_, const QStringList& lines, qsizetype lineStages,
                    const rw::ScriptRefusal& refusal) {
    if (refusal.refused()) {
        rw::fuzz::require(refusal.line < template_.size());
        return;
    }
    const QByteArray script = rw::ScriptBytes(lines, "\n");
    for (const QString& line : lines) {
        rw::fuzz::require(!line.contains(QChar(0xFDD0)) && !line.contains(QChar(0xFDD1)) &&
                          !line.contains(QChar(0xFDD2)));
    }
    rw::fuzz::require(lineStages == rw::run::ScriptLineCount(script));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const rw::BatchContext context = [] {
        rw::BatchContext c;
        c.paths = {QStringLiteral("/base dir"), QStringLiteral("/in/$x"), QStringLiteral(".c"),
                   QStringLiteral("it's"), QStringLiteral("/out")};
        c.Version = QStringLiteral("2.0.3.1");
        c.RWLVPath = QStringLiteral("/prog/RWLV");
        c.now = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58));
        c.locale = QLocale::c();
        c.groups = {{QStringLiteral("cc"), true, true, QStringLiteral("/bin/cc"),
                     rw::MarkValue(QStringLiteral("-o \"a b\""))},
                    {QStringLiteral("ld"), true, false, QStringLiteral("/bin/ld"), QString()},
                    {QStringLiteral("notes"), false, false, QString(), QStringLiteral("-t")}};
        return c;
    }();
    const QStringList lines = rw::fuzz::lines(data, size);
    rw::ScriptRefusal refusal;
    const QStringList full = rw::FullScriptLines(lines, context, &refusal);
    requireWritten(lines, full, rw::FullScriptLineStages(lines, context).size(), refusal);
    for (qsizetype stage = 0; stage < 2; ++stage) {
        refusal = {};
        const QStringList own = rw::StageScriptLines(lines, context, stage, &refusal);
        requireWritten(lines, own, rw::StageScriptLineStages(lines, context, stage).size(),
                       refusal);
    }
    for (const QString& line : lines)
        rw::ExpandPathVariables(line, context.paths);
    return 0;
}
