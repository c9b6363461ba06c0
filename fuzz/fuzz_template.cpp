// Expanding the batch template: every line, in both modes, over two stages and a plain group.
#include "FuzzInput.h"
#include "runwright/core/script/ScriptText.h"
#include "runwright/core/script/Variables.h"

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
    rw::FullScriptLines(lines, context);
    rw::StageScriptLines(lines, context, 0);
    for (const QString& line : lines)
        rw::ExpandPathVariables(line, context.paths);
    return 0;
}
