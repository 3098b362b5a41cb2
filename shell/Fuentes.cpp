#include "shell/Fuentes.h"

#include "platform/Cp1252.h"

#include <QApplication>
#include <QFontDialog>
#include <QStringList>

#include <iterator>

#include <mutex>
#include <utility>

namespace {

// Indexed by the Windows system colour number.
constexpr QPalette::ColorRole RolesSistema[] = {
    QPalette::Button,          // scroll bar
    QPalette::Window,          // desktop
    QPalette::Highlight,       // active caption
    QPalette::Window,          // inactive caption
    QPalette::Window,          // menu
    QPalette::Base,            // window
    QPalette::Shadow,          // window frame
    QPalette::WindowText,      // menu text
    QPalette::Text,            // window text
    QPalette::HighlightedText, // caption text
    QPalette::Window,          // active border
    QPalette::Window,          // inactive border
    QPalette::Dark,            // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlight text
    QPalette::Button,          // button face
    QPalette::Mid,             // button shadow
    QPalette::PlaceholderText, // grey text
    QPalette::ButtonText,      // button text
    QPalette::WindowText,      // inactive caption text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3D dark shadow
    QPalette::Midlight,        // 3D light
    QPalette::ToolTipText,     // info text
    QPalette::ToolTipBase,     // info background
    QPalette::Window,          // unused number
    QPalette::Link,            // hot light
    QPalette::Highlight,       // gradient active caption
    QPalette::Window,          // gradient inactive caption
    QPalette::Highlight,       // menu highlight
    QPalette::Window,          // menu bar
};

} // namespace

void SustituirFuentesAusentes()
{
    static std::once_flag hecho;
    std::call_once(hecho, [] {
        for (const char *cara : {"Arial", "Tahoma", "MS Sans Serif"})
            QFont::insertSubstitution(QString::fromLatin1(cara), QStringLiteral("Liberation Sans"));
    });
}

QFont QFontDe(const FuenteGuardada &fuente)
{
    SustituirFuentesAusentes();
    QFont font(fromCp1252(fieldBytes(fuente.Nombre)));
    if (fuente.Tamano > 0)
        font.setPointSize(fuente.Tamano);
    font.setBold(fuente.Estilo & EstiloNegrita);
    font.setItalic(fuente.Estilo & EstiloCursiva);
    font.setUnderline(fuente.Estilo & EstiloSubrayado);
    font.setStrikeOut(fuente.Estilo & EstiloTachado);
    return font;
}

FuenteGuardada FuenteGuardadaDe(const QFont &font, std::uint32_t color)
{
    FuenteGuardada fuente{};
    fuente.Color = color;
    setFieldText(fuente.Nombre, font.family());
    fuente.Tamano = font.pointSize() > 0 ? font.pointSize() : FuenteDefecto.Tamano;
    fuente.Estilo = static_cast<std::uint8_t>((font.bold() ? EstiloNegrita : 0) | (font.italic() ? EstiloCursiva : 0)
                                              | (font.underline() ? EstiloSubrayado : 0)
                                              | (font.strikeOut() ? EstiloTachado : 0));
    return fuente;
}

QColor QColorDe(std::uint32_t color, const QPalette &paleta)
{
    if ((color >> 24) == 0xFF) {
        const std::uint32_t numero = color & 0xFF;
        const QPalette::ColorRole rol =
            numero < std::size(RolesSistema) ? RolesSistema[numero] : QPalette::Text;
        return paleta.color(QPalette::Active, rol);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

std::uint32_t ColorGuardado(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 | std::uint32_t(rgb.blue()) << 16;
}

namespace {

PresentadorFuente &presentadorFuente()
{
    static PresentadorFuente instalado;
    return instalado;
}

} // namespace

QFont DialogoFuente(const QFont &inicial)
{
    if (presentadorFuente())
        return presentadorFuente()(inicial);
    bool elegida = false;
    // Qt's own dialog, as every dialog of the program: the same on every desktop.
    const QFont fuente = QFontDialog::getFont(&elegida, inicial, QApplication::activeWindow(), QString(),
                                              QFontDialog::DontUseNativeDialog);
    return elegida ? fuente : inicial;
}

PresentadorFuente setPresentadorFuente(PresentadorFuente presentador)
{
    return std::exchange(presentadorFuente(), std::move(presentador));
}
