"""A mail server on 127.0.0.1 for the tests, on a free port.

    servidor_smtp.py CONTROL MODO USUARIO CLAVE

MODO is one of: claro (no TLS, AUTH allowed in clear), starttls (STARTTLS
offered, AUTH only after it), implicito (TLS from the first byte), ajeno
(STARTTLS with a certificate of an authority nobody trusts).

Makes with openssl an authority CONTROL/ca.pem and the server's certificate
for 127.0.0.1 signed by it (by another authority in mode ajeno), then prints
"smtp PORT" and "libre PORT" (a port nobody listens on).

Every command line is appended to CONTROL/smtp.log as it arrives, with the
connection's number: "<n> <line>"; every message accepted is written whole
to CONTROL/mensaje<k>.eml, k counting from 1. Words in CONTROL/fallos inject
faults: cortar-mail2 (the connection closed at the second MAIL FROM),
parar-mail (no reply to MAIL FROM).
"""

import asyncio
import itertools
import os
import socket
import ssl
import subprocess
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult

control, modo, usuario, clave = sys.argv[1:5]
cerrojo = threading.Lock()
conexiones = itertools.count(1)
mensajes = itertools.count(1)
mails = itertools.count(1)


def openssl(*argumentos):
    subprocess.run(["openssl", *argumentos], cwd=control, check=True, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def autoridad(nombre):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", nombre + ".key", "-out", nombre + ".pem", "-days", "2", "-subj", "/CN=" + nombre)


def certificados():
    autoridad("ca")
    firmante = "ca"
    if modo == "ajeno":
        autoridad("otra")
        firmante = "otra"
    with open(os.path.join(control, "ext.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "servidor.key", "-out", "servidor.csr", "-subj", "/CN=127.0.0.1")
    openssl("x509", "-req", "-in", "servidor.csr", "-CA", firmante + ".pem", "-CAkey", firmante + ".key",
            "-CAcreateserial", "-out", "servidor.pem", "-days", "2", "-extfile", "ext.cnf")
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(os.path.join(control, "servidor.pem"), os.path.join(control, "servidor.key"))
    return contexto


def fallos():
    try:
        with open(os.path.join(control, "fallos")) as f:
            return f.read().split()
    except FileNotFoundError:
        return []


def anotar(linea):
    with cerrojo, open(os.path.join(control, "smtp.log"), "ab") as f:
        f.write(linea + b"\n")


def autenticar(servidor, sesion, sobre, mecanismo, datos):
    valido = datos.login == usuario.encode() and datos.password == clave.encode()
    return AuthResult(success=valido)


class Buzon:
    async def handle_DATA(self, servidor, sesion, sobre):
        ruta = os.path.join(control, "mensaje%d.eml" % next(mensajes))
        with open(ruta, "wb") as f:
            f.write(b"MAIL FROM:" + sobre.mail_from.encode() + b"\n")
            f.write(b"RCPT TO:" + b",".join(r.encode() for r in sobre.rcpt_tos) + b"\n\n")
            f.write(sobre.original_content)
        return "250 OK"


class Servidor(SMTP):
    def connection_made(self, transporte):
        # STARTTLS makes the same connection again over TLS.
        if not hasattr(self, "numero"):
            self.numero = next(conexiones)
        super().connection_made(transporte)

    async def smtp_MAIL(self, argumento):
        anotar(b"%d MAIL %s" % (self.numero, (argumento or "").encode()))
        cual = next(mails)
        if "parar-mail" in fallos():
            await asyncio.sleep(60)
        if "cortar-mail2" in fallos() and cual == 2:
            self.transport.close()
            return
        return await super().smtp_MAIL(argumento)


def registrar(nombre):
    async def orden(self, argumento):
        texto = "AUTH " + argumento.split()[0] if nombre == "AUTH" and argumento else nombre + " " + (argumento or "")
        anotar(b"%d %s" % (self.numero, texto.strip().encode()))
        return await getattr(SMTP, "smtp_" + nombre)(self, argumento)
    setattr(Servidor, "smtp_" + nombre, orden)


for _nombre in ("EHLO", "HELO", "STARTTLS", "AUTH", "RCPT", "DATA", "RSET", "NOOP", "QUIT"):
    registrar(_nombre)


def puerto_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


async def principal():
    contexto = certificados()
    en_tls = modo == "implicito"
    opciones = dict(authenticator=autenticar, auth_require_tls=(modo != "claro"))
    if modo in ("starttls", "ajeno"):
        opciones["tls_context"] = contexto
    bucle = asyncio.get_running_loop()
    servidor = await bucle.create_server(lambda: Servidor(Buzon(), **opciones), "127.0.0.1", 0,
                                         ssl=contexto if en_tls else None)
    print("smtp %d" % servidor.sockets[0].getsockname()[1])
    print("libre %d" % puerto_libre(), flush=True)
    await servidor.serve_forever()


asyncio.run(principal())
