#pragma once

#include "declarations/edeklaracje/uqwdeklaracjeintf.h"
#include "tests/fixture/installation.h"
#include "tests/modules/fakeportvel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <memory>

namespace decltest {

// The path the sender loads the sending library from in `inst`.
inline QString portvelPath(const test::Installation& inst)
{
    return inst.root() + QStringLiteral("/BIN/YA/") + QString::fromLatin1(PortvelLibraryFile);
}

// A fresh copy of the scripted sending library in BIN/YA of the
// installation, so that its state starts empty; it stays loaded while the
// object lives, and its state is reached through state().
class FakePortvel {
public:
    explicit FakePortvel(const test::Installation& inst)
    {
        const QString path = portvelPath(inst);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(FAKE_PORTVEL_LIBRARY), path));
        library_ = std::make_unique<QLibrary>(path);
        EXPECT_TRUE(library_->load()) << library_->errorString().toStdString();
        auto fn = reinterpret_cast<FakePortvelFunction>(library_->resolve("FakePortvel"));
        state_ = fn ? fn() : nullptr;
        EXPECT_NE(state_, nullptr);
    }
    FakePortvelState& state() { return *state_; }

private:
    std::unique_ptr<QLibrary> library_;
    FakePortvelState* state_ = nullptr;
};

} // namespace decltest
