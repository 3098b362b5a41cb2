#pragma once

// What the data checks ask of the main window. The default stands for no
// window: nothing to lay out.
class VentanaPrincipal
{
public:
    virtual ~VentanaPrincipal() = default;

    // The error list under the data pages shown or hidden as it now needs.
    virtual void AjustarPaneles() {}
};

// The main window once it has installed itself; the default before.
VentanaPrincipal &ventanaPrincipal();
// nullptr goes back to the default.
void setVentanaPrincipal(VentanaPrincipal *ventana);
