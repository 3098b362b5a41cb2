/*
 * Keeps one unowned, never null pointer to the services, which must outlive their installation.
 */
#include "document/ServiciosDocumento.h"

namespace {

ServiciosDocumentoNulos nulos;
ServiciosDocumento *instalados = &nulos;

} // namespace

ServiciosDocumento &serviciosDocumento()
{
    return *instalados;
}

void setServiciosDocumento(ServiciosDocumento *servicios)
{
    instalados = servicios ? servicios : &nulos;
}
