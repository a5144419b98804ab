#pragma once

#include <QWidget>

#include <array>
#include <functional>

namespace vl {

enum class AppSection { Home, Library, Learning, Profile };

// The frame of the four sections: a collapsible rail beside them in a wide window, a bar below them
// in a narrow one. All four pages stay built; only the selected one is visible.
class AppNavigation : public QWidget {
public:
    using Pages = std::array<QWidget*, 4>;  // in the order of AppSection

    // A tap only reports, also on the selected entry; the owner selects.
    AppNavigation(const Pages& pages, std::function<void(AppSection)> onSelect);

    AppSection selected() const { return selected_; }
    void setSelected(AppSection section);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    class Destination;
    class RailEntry;
    class BarEntry;
    class Rail;

    Pages pages_;
    AppSection selected_ = AppSection::Home;
    std::vector<Destination*> destinations_;
    QWidget* rail_;
    QWidget* bottomBar_;
};

}  // namespace vl
