#pragma once

#include "Platform/PanelWindowSystem.h"

#include <memory>

class X11Connection;

// EWMH hints for the launcher panel: _NET_WM_DESKTOP 0xFFFFFFFF (every workspace), the sticky and
// above states, and the input focus set directly once the window is viewable.
class X11PanelWindowSystem : public PanelWindowSystem {
public:
    explicit X11PanelWindowSystem(std::shared_ptr<X11Connection> connection);

    void prepareToShow(quintptr window) override;
    bool takeFocus(quintptr window) override;
    // The compositing manager's selection of the screen (_NET_WM_CM_Sn) has an owner.
    bool hasCompositor() override;

private:
    void sendState(quint32 window, const char* state);

    std::shared_ptr<X11Connection> m_connection;
};
