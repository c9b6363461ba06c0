// The preset reader over a specification of three groups, the first of them twice.
#include "FuzzInput.h"
#include "runwright/core/presets/PresetFile.h"

namespace {

// Receives what the preset reader reports. It stops the run when a group index falls outside the
// current groups, when a field line does not start with '[', or when a missing-equals text is
// empty. Its first groups differ only in case, and a spec file starting with x shrinks them to one
// group, so later indices are checked against the new list.
class Target final : public rw::PresetTarget {
public:
    QStringList GroupNames() const override { return m_names; }
    bool SpecFile(const QString& specFile) override {
        // Another specification replaces the groups, as loading one does.
        if (specFile.startsWith(u'x')) {
            m_names = {QStringLiteral("Other")};
            return true;
        }
        return false;
    }
    void InputFile(const QString&) override {}
    void SetRun(int group) override { check(group); }
    void LoadField(int group, const QString& entryLine, bool, const QString&) override {
        check(group);
        rw::fuzz::require(entryLine.startsWith(u'['));
    }
    void MissingEquals(const QString& text) override { rw::fuzz::require(!text.isEmpty()); }

private:
    void check(int group) const { rw::fuzz::require(group >= 0 && group < m_names.size()); }
    QStringList m_names{QStringLiteral("Build"), QStringLiteral("build"), QStringLiteral("Pack")};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = rw::fuzz::lines(data, size);
    // Only input whose first line passes the preset magic check reaches the reader, so fuzzing
    // time goes past the header.
    if (lines.isEmpty() || !rw::IsPresetMagic(lines.constFirst()))
        return 0;
    Target target;
    rw::ReadPresetLines(lines, target);
    return 0;
}
