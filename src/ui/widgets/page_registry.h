#pragma once

#include <array>
#include <functional>

class QWidget;

namespace Dashboard {

// Makes a page inside `parent`, the place it will be shown in: a screen made
// elsewhere and moved there has its style sheets applied all over again.
using PageFactory = std::function<QWidget *(QWidget *parent)>;

// The factory of a page whose constructor takes only its parent.
template <class Page>
QWidget *madeIn(QWidget *parent)
{
    return new Page(parent);
}

// The pages a dashboard can open, registered by index; a page without a
// factory has no item.
template <int Count>
class PageRegistry {
public:
    void set(int index, PageFactory factory)
    {
        if (index >= 0 && index < Count)
            m_factories[size_t(index)] = std::move(factory);
    }
    PageFactory get(int index) const
    {
        return index >= 0 && index < Count ? m_factories[size_t(index)] : PageFactory();
    }

private:
    std::array<PageFactory, Count> m_factories;
};

} // namespace Dashboard
