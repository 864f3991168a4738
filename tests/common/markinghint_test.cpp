#include "common/markinghint.h"

#include <gtest/gtest.h>

namespace {

// The messages about no marked employee end with one of three line layouts of
// the same hint; each must stay as the user has always read it.
TEST(MarkingHint, EachLayoutBreaksTheSameTextWhereItsMessagesDo)
{
    const struct {
        MarkingHintLines lines;
        const char16_t* text;
    } cases[] = {
        {MarkingHintLines::Standard,
            u"\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji lub \rz wcisniętym "
            u"klawiszem Ctrl i klikając lewym klawiszem myszy\rna nazwisku pracownika."},
        {MarkingHintLines::BreakBeforeLub,
            u"\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji\rlub z wcisniętym "
            u"klawiszem Ctrl i klikając lewym klawiszem myszy\rna nazwisku pracownika."},
        {MarkingHintLines::CrLf,
            u"\r\n\r\nZaznaczyć pracownika można przy użyciu klawisza Spacji lub \r\nz "
            u"wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy\r\nna nazwisku "
            u"pracownika."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkingHint(c.lines), QString::fromUtf16(c.text)) << int(c.lines);
    EXPECT_EQ(MarkingHint(), MarkingHint(MarkingHintLines::Standard));
}

} // namespace
