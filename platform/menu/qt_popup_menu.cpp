// Context menus through QMenu, opened with popup(): the owner learns the
// choice from a posted WM_COMMAND, so no nested event loop runs inside the
// caller's handler.

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>

#include <memory>

#include "platform/menu/popup_menu.h"
#include "platform/window/wnd.h"

namespace brev {

namespace {

class QtPopupMenus final : public IPopupMenus {
public:
    BOOL TrackPopupMenu(const PopupMenu& menu, int x, int y, HWND owner) override {
        if (!IsWindow(owner) || menu.items.empty()) return FALSE;
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return TRUE;
        // A new menu each time: the old one and its submenus go with it.
        m_menu = std::make_unique<QMenu>();
        Fill(*m_menu, menu.items, menu.defaultItem, owner);
        m_menu->popup(QPoint(x, y));
        m_menu->activateWindow();
        return TRUE;
    }

private:
    static void Fill(QMenu& target, const std::vector<MenuItem>& items, UINT defaultItem, HWND owner) {
        // Radio items that follow one another form one group, as in a menu
        // resource; any other item ends the group.
        QActionGroup* group = nullptr;
        for (const MenuItem& item : items) {
            if (!item.radio) group = nullptr;
            switch (item.kind) {
            case MenuItem::Kind::Separator:
                target.addSeparator();
                break;
            case MenuItem::Kind::Submenu: {
                QMenu* sub = target.addMenu(QString::fromStdString(item.text));
                sub->setEnabled(item.enabled);
                Fill(*sub, item.items, defaultItem, owner);
                break;
            }
            case MenuItem::Kind::Command: {
                QAction* action = target.addAction(QString::fromStdString(item.text));
                action->setEnabled(item.enabled);
                action->setCheckable(item.checked || item.radio);
                action->setChecked(item.checked);
                if (item.radio) {
                    if (!group) {
                        group = new QActionGroup(&target);
                        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
                    }
                    group->addAction(action);
                }
                if (item.id == defaultItem) target.setDefaultAction(action);
                const UINT id = item.id;
                QObject::connect(action, &QAction::triggered, &target, [owner, id] {
                    PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
                });
                break;
            }
            }
        }
    }

    std::unique_ptr<QMenu> m_menu;
};

}  // namespace

std::unique_ptr<IPopupMenus> CreateQtPopupMenus() { return std::make_unique<QtPopupMenus>(); }

}  // namespace brev
