"""The cloud service on 127.0.0.1 for the tests: the four scripts over HTTP
and an FTP server holding the files, each on a free port.

    servidores_nube.py ALMACEN CONTROL WEB_USUARIO WEB_CLAVE FTP_USUARIO FTP_CLAVE

Prints "web PORT", "ftp PORT" and "libre PORT" (a port nobody listens on).
Each HTTP request is appended to CONTROL/http.log as "<method> <raw path>
<content type>|<agent>|<cache control>|<body length>" before it is answered,
each FTP command line to CONTROL/ftp.log as hex of its bytes. The list script
lists the files of ALMACEN; the remove script deletes one. Words in
CONTROL/fallos inject faults: http-cortar (a reply cut half-way), http-parar
(no reply at all), ftp-cortar (a transfer cut half-way, the connection
closed), http-500 (every request answered with status 500). CONTROL/lista,
when present, is the list reply as it stands. The attendance service's
script (any path ending in /zcexporta.php) answers CONTROL/respuesta, "0"
when there is none.
"""

import base64
import http.server
import logging
import os
import socket
import sys
import tempfile
import threading
import time
import urllib.parse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

almacen, control, web_usuario, web_clave, ftp_usuario, ftp_clave = sys.argv[1:7]
cerrojo = threading.Lock()


def fallos():
    try:
        with open(os.path.join(control, "fallos")) as f:
            return f.read().split()
    except FileNotFoundError:
        return []


def anotar(nombre, linea):
    with cerrojo, open(os.path.join(control, nombre), "ab") as f:
        f.write(linea + b"\n")


def leer_control(nombre, defecto):
    try:
        with open(os.path.join(control, nombre), "rb") as f:
            return f.read()
    except FileNotFoundError:
        return defecto


def respuesta_lista():
    lista = leer_control("lista", None)
    if lista is not None:
        return lista
    filas = b"LISTA_NUBE"
    for nombre in sorted(os.listdir(almacen)):
        fecha = time.strftime("%d/%m/%Y %H:%M:%S", time.localtime(os.path.getmtime(os.path.join(almacen, nombre))))
        filas += fecha.encode() + b" --- " + b"nube/" + nombre.encode("latin-1") + b"<br>\r\n"
    return filas


class Web(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def responder_vacio(self, estado):
        self.send_response(estado)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_POST(self):
        largo = int(self.headers.get("Content-Length", "0"))
        cuerpo = self.rfile.read(largo)
        anotar("http.log", ("POST %s %s|%s|%s|%d" % (
            self.path, self.headers.get("Content-Type"), self.headers.get("User-Agent"),
            self.headers.get("Cache-Control"), len(cuerpo))).encode("latin-1"))
        esperada = "Basic " + base64.b64encode((web_usuario + ":" + web_clave).encode()).decode()
        if self.headers.get("Authorization") != esperada:
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="nube"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "http-parar" in fallos():
            time.sleep(30)
            return
        if "http-500" in fallos():
            self.responder_vacio(500)
            return
        ruta = urllib.parse.urlsplit(self.path)
        campos = urllib.parse.parse_qs(ruta.query, encoding="latin-1")
        datos = b"OK"
        if ruta.path == "/srv18/nube/lista_nube.php":
            datos = respuesta_lista()
        elif ruta.path == "/srv18/nube/borra.php":
            try:
                os.remove(os.path.join(almacen, os.path.basename(campos["fichero"][0])))
            except (KeyError, FileNotFoundError):
                pass
        elif ruta.path.endswith("/zcexporta.php"):
            datos = leer_control("respuesta", b"0")
        elif ruta.path not in ("/srv18/nube/sube.php", "/srv18/nube/baja.php"):
            self.responder_vacio(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        if "http-cortar" in fallos():
            self.wfile.write(datos[: len(datos) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.wfile.write(datos)


class Ftp(FTPHandler):
    # Names are the bytes the client sent, one character each.
    def decode(self, datos):
        anotar("ftp.log", datos.hex().encode())
        return datos.decode("latin-1")

    def ftp_RETR(self, file):
        if "ftp-cortar" not in fallos():
            return super().ftp_RETR(file)
        with open(file, "rb") as f:
            datos = f.read()
        mitad = tempfile.NamedTemporaryFile(dir=control, delete=False)
        mitad.write(datos[: len(datos) // 2])
        mitad.close()
        return super().ftp_RETR(mitad.name)

    def respond(self, resp, logfun=logging.debug):
        if resp.startswith("226") and "ftp-cortar" in fallos():
            # No reply: the connection ends under the client.
            self.socket.shutdown(socket.SHUT_RDWR)
            return
        super().respond(resp, logfun)


def puerto_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    logging.basicConfig(level=logging.CRITICAL)
    web = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Web)
    web.daemon_threads = True
    autorizador = DummyAuthorizer()
    autorizador.add_user(ftp_usuario, ftp_clave, almacen, perm="elradfmwMT")
    Ftp.authorizer = autorizador
    ftp = FTPServer(("127.0.0.1", 0), Ftp)
    threading.Thread(target=web.serve_forever, daemon=True).start()
    threading.Thread(target=ftp.serve_forever, daemon=True).start()
    print("web %d" % web.server_address[1])
    print("ftp %d" % ftp.address[1])
    print("libre %d" % puerto_libre(), flush=True)
    # Until the test closes our input or ends us.
    sys.stdin.read()


main()
