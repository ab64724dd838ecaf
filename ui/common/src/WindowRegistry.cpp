#include "tavix/ui/common/WindowRegistry.h"

#include "tavix/ui/common/QtText.h"

#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace tavix {

void TWindowRegistry::Register(std::string className, TWindowFactory factory) {
    if (className.empty() || !factory) {
        throw std::logic_error("a window is registered without a class name or a factory");
    }
    if (Factories_.count(className) != 0) {
        throw std::logic_error("the window " + className + " is registered twice");
    }
    Factories_.emplace(std::move(className), std::move(factory));
}

bool TWindowRegistry::IsRegistered(std::string_view className) const {
    return Factories_.find(className) != Factories_.end();
}

std::vector<std::string> TWindowRegistry::ClassNames() const {
    std::vector<std::string> names;
    for (const auto& entry : Factories_) {
        names.push_back(entry.first);
    }
    return names;
}

std::unique_ptr<QWidget> TWindowRegistry::Create(std::string_view className,
                                                 const TWindowContext& context) const {
    auto it = Factories_.find(className);
    if (it == Factories_.end()) {
        return std::make_unique<TStubWindowFrm>(std::string(className));
    }
    std::unique_ptr<QWidget> window = it->second(context);
    if (!window) {
        throw std::logic_error("the factory of the window " + it->first + " gave no window");
    }
    return window;
}

void TWindowRegistry::RegisterOperation(std::string name, TWindowOperation operation) {
    if (name.empty() || !operation) {
        throw std::logic_error("an operation is registered without a name or a body");
    }
    if (!Operations_.emplace(name, std::move(operation)).second) {
        throw std::logic_error("the operation " + name + " is registered twice");
    }
}

bool TWindowRegistry::Run(std::string_view name, const TWindowContext& context) const {
    auto it = Operations_.find(name);
    if (it == Operations_.end()) {
        return false;
    }
    it->second(context);
    return true;
}

TStubWindowFrm::TStubWindowFrm(std::string className, QWidget* parent)
    : TSingleDocumentFrm(parent), ClassName_(std::move(className)) {
    setObjectName(QStringLiteral("StubWindowFrm"));
    setWindowTitle(ToQString(ClassName_));
    auto* layout = new QVBoxLayout(this);
    Text_ = new QLabel(QStringLiteral("此窗口尚未完成。"), this);
    Text_->setObjectName(QStringLiteral("lblNotBuilt"));
    Text_->setAlignment(Qt::AlignCenter);
    Text_->setWordWrap(true);
    layout->addWidget(Text_);
}

} // namespace tavix
