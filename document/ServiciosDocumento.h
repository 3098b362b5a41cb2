#pragma once

// What reading a document and its settings and building a new solution ask
// of the main window: its recent-files list, its caption, its panels and its
// work windows. The main
// window installs the real services; until then, and in tools, the defaults
// do nothing.

class ServiciosDocumento
{
public:
    virtual ~ServiciosDocumento() = default;

    // RutaArchivo enters the recent-files list.
    virtual void ActualizarHistoria() = 0;
    // The caption after the document in hand, with the check mark of the
    // automatic reorganisation.
    virtual void PonerTitulo() = 0;
    // Closes and frees every open solution window.
    virtual void CerrarMarcosSoluc() = 0;
    // Shows the data-entry window, filled from the core when it is created.
    virtual void CrearMarcoDatos() = 0;
    // Opens one more solution window.
    virtual void CrearMarcoSoluc() = 0;
    // Repaints the solution windows after the solution changed under them.
    virtual void Refrescar() = 0;
    // Whether any solution window is open.
    virtual bool HayMarcoSoluc() const = 0;
    // A settings file was read: the window takes its panel sizes and the
    // tick of "Sincro".
    virtual void ConfigLeida() = 0;
    // A settings file is to be written: Sincro from the window's tick.
    virtual void ConfigASalvar() = 0;
};

class ServiciosDocumentoNulos : public ServiciosDocumento
{
public:
    void ActualizarHistoria() override {}
    void PonerTitulo() override {}
    void CerrarMarcosSoluc() override {}
    void CrearMarcoDatos() override {}
    void CrearMarcoSoluc() override {}
    void Refrescar() override {}
    bool HayMarcoSoluc() const override { return false; }
    void ConfigLeida() override {}
    void ConfigASalvar() override {}
};

ServiciosDocumento &serviciosDocumento();
// nullptr goes back to the defaults.
void setServiciosDocumento(ServiciosDocumento *servicios);
