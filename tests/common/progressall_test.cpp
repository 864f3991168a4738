/*
 * Checks the percent label that StepProgressAll writes after moving the bar one step, and what the
 * bar does beyond its end. Every case starts from a new form, so no progress carries over.
 */
#include "common/widgets/progressall.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    int maximum;
    int steps;
    const char* label;
};

TEST(StepProgressAll, PercentRoundedHalfToEven)
{
    // With a step of 1 the label shows steps / maximum: 2 of 3 is 66.67 and reads 67 %. A maximum
    // of 0 leaves nothing to divide by and must read 100 %.
    const StepCase cases[] = {
        {4, 1, "25 %"},
        {3, 1, "33 %"},
        {3, 2, "67 %"},
        {3, 3, "100 %"},
        {8, 1, "12 %"}, // 12.5 goes to the even 12
        {8, 3, "38 %"}, // 37.5 goes to the even 38
        {0, 1, "100 %"},
    };
    for (const auto& c : cases) {
        ui::FormPtr<TfrmProgressAll> form = ui::makeForm<TfrmProgressAll>();
        // The form starts with "0%" without a space, whereas StepProgressAll puts one before the
        // sign.
        EXPECT_EQ(form->lbProgress->text(), QStringLiteral("0%"));
        form->pbProgress->setMaximum(c.maximum);
        form->pbProgress->setValue(0);
        form->pbProgress->setStep(1);
        for (int i = 0; i < c.steps; ++i)
            StepProgressAll(*form);
        EXPECT_EQ(form->lbProgress->text(), QString::fromLatin1(c.label))
            << c.maximum << " / " << c.steps;
    }
}

TEST(StepProgressAll, FormAsDesigned)
{
    ui::FormPtr<TfrmProgressAll> form = ui::makeForm<TfrmProgressAll>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Postęp - Zmiana Firmy"));
    EXPECT_EQ(form->borderStyle(), ui::BorderStyle::Dialog);
    EXPECT_EQ(form->pbProgress->minimum(), 0);
    EXPECT_EQ(form->pbProgress->maximum(), 100);
    EXPECT_EQ(form->findComponent<QLabel>(QStringLiteral("lbInfo")), form->lbInfo);
    // The bar's own step of 10, as callers that keep it get.
    StepProgressAll(*form);
    EXPECT_EQ(form->lbProgress->text(), QStringLiteral("10 %"));
}

TEST(StepProgressBar, StartsOverPastTheMaximum)
{
    StepProgressBar bar;
    bar.setRange(0, 10);
    // The first step lands exactly on the maximum, 8 + 2 = 10, and stays there. The next would
    // give 12, so the bar returns to 0 and does not carry the extra 2 over.
    bar.setValue(8);
    bar.setStep(2);
    bar.stepIt();
    EXPECT_EQ(bar.value(), 10);
    bar.stepIt();
    EXPECT_EQ(bar.value(), 0);
}

} // namespace
