#pragma once
// Answering the modal dialogs that the test-data windows open.

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tavix::test {

// Runs Act on the modal dialog of type T as soon as it shows.
template <class T>
void OnNextDialog(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

} // namespace tavix::test
