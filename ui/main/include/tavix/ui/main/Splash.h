#pragma once
// The start-up picture, shown for three ticks of its one-second timer while the
// program keeps processing events: over the main window, which takes the
// user's input from the start.

#include "tavix/ui/common/LanguageForm.h"

#include <QLabel>
#include <QTimer>

namespace tavix {

class TSplashFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TSplashFrm(QWidget* parent = nullptr, int intervalMs = 1000);
    int Ticks() const { return Ticks_; }
    static constexpr int TickCount = 3;
    // The version mark in the language's words (VersionMark).
    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* Version_ = nullptr;
    QTimer Timer_;
    int Ticks_ = 0;
};

// Shows the splash and returns at once; the splash closes and frees itself once
// its timer has ticked three times (or when the pointer's owner deletes it first).
TSplashFrm* StartSplash(int intervalMs = 1000);

} // namespace tavix
