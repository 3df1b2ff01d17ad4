#!/usr/bin/env python3
"""A stand-in for the shop service, on loopback, for trying a host program without a real shop.

It plays both servers that an upload meets: the interface, which answers the XML requests (where
to upload, the end of the upload, the orders), and the upload host, which takes the archive. It
checks the site name and password of every XML request, and takes an archive only on the upload
path that it handed out, named after the site. It says on standard output what it received, and
answers the orders request with a few orders.

    NUV_SITE_NAME=shop1 NUV_SITE_PASSWORD=... local_shop.py --port-file PATH

The port is a free one that the system chooses; the file receives it once the shop listens. The
shop stops on SIGTERM or SIGINT, and by itself after --lifetime seconds.
"""

import argparse
import email.parser
import email.policy
import http.server
import io
import os
import secrets
import signal
import socketserver
import sys
import threading
import zipfile
from datetime import datetime, timezone
from xml.etree import ElementTree
from xml.sax.saxutils import quoteattr

# The site's error codes that the host turns into its own texts.
ERROR_EMPTY_REQUEST = 2
ERROR_BAD_XML = 3
ERROR_NO_TASK = 4
ERROR_BAD_TASK_CODE = 5
ERROR_BAD_NAME = 10
ERROR_BAD_PASSWORD = 11
ERROR_FILE_NOT_FOUND = 21
ERROR_BAD_FILE_SIZE = 22

TASK_HOSTS = "1"
TASK_END_OF_UPLOAD = "100"
TASK_ORDERS = "200"

STATUS_FAILED = "0"
STATUS_DONE = "1"

# The upload host's answers.
UPLOAD_DONE = 0
UPLOAD_WRITE_ERROR = 4

# What the catalogue document holds: each list, by the name of its records.
LISTS = {"products": "product", "users": "user", "salesreps": "salesrep",
         "discountgrids": "discountgrid"}
COMMAND_DELETE = "3"

MAX_USER_COUNT = 100
SERVER_TEXT = "Local shop"

# The orders that the shop has taken, as it writes them: dates in its own zone, texts in UTF-8 with
# an entity and a character reference, a personalised variable on the order and on a line.
ORDERS = [
    ("2026-12-02 09:15:00", """<order id="1001">
<orderdate>2026-12-02 09:15:00</orderdate>
<shippingname>Colissimo</shippingname><shippingprice>6.9</shippingprice>
<paymentname>Carte bancaire</paymentname>
<totalprice>119.98</totalprice><salestaxestotal>20</salestaxestotal>
<grandtotalprice>126.88</grandtotalprice>
<specialinstructions>Livrer à l’atelier, porte B</specialinstructions>
<customer id="501" firstname="Zoë" lastname="Lefèvre">
<email>zoe@example.org</email><company>Dupré &amp; fils</company>
<address>12, rue de l’Église</address><city>Besançon</city><zipcode>25000</zipcode>
<country>France</country><countrycode>FR</countrycode>
</customer>
<nuvvarpersos><varperso name="canal" value="boutique en ligne"/></nuvvarpersos>
<items>
<item id="1" sku="CH-OAK" name="Chaise « Lyre » en chêne">
<quantity>2</quantity><price>49.99</price><taxratevalue>20</taxratevalue>
<nuvvarpersos><varperso name="gravure" value="Z &amp; L"/></nuvvarpersos>
</item>
<item id="2" sku="TB-ASH" name="Table basse en fr&#234;ne">
<quantity>1</quantity><price>20</price><taxratevalue>20</taxratevalue>
</item>
</items>
</order>"""),
    ("2026-12-05 17:40:00", """<order id="1002">
<orderdate>2026-12-05 17:40:00</orderdate>
<shippingname>Retrait en magasin</shippingname><shippingprice>0</shippingprice>
<paymentname>Virement</paymentname>
<totalprice>41.67</totalprice><salestaxestotal>8.33</salestaxestotal>
<grandtotalprice>50</grandtotalprice>
<customer id="502" firstname="Hélène" lastname="Martín">
<email>helene@example.org</email><city>Córdoba</city><country>Espagne</country>
</customer>
<items>
<item id="1" sku="TB-ASH" name="Table basse en frêne">
<quantity>1</quantity><price>41.67</price><taxratevalue>20</taxratevalue>
</item>
</items>
</order>"""),
]


def say(text):
    print(f"shop: {text}", flush=True)


def answer_document(task_attributes, inside=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\r\n'
            f'<response version="1" nuvserver={quoteattr(SERVER_TEXT)}>'
            f"<task {task_attributes}>{inside}</task></response>\r\n")


def site_error(code):
    return answer_document(f'status="{STATUS_FAILED}"',
                           f'<errors><error code="{code}"/></errors>')


def shop_time(text):
    """A date of the shop's own orders, which it keeps in UTC."""
    return datetime.strptime(text, "%Y-%m-%d %H:%M:%S").replace(tzinfo=timezone.utc)


def request_time(task, name):
    """A bound of the orders filter, or None; the host writes it with its zone's offset."""
    bounds = task.find("filter")
    text = bounds.get(name) if bounds is not None else None
    if not text:
        return None
    bound = datetime.fromisoformat(text)
    return bound if bound.tzinfo else bound.replace(tzinfo=timezone.utc)


class Shop:
    """What the shop knows between requests. Requests come one at a time."""

    def __init__(self, site_name, site_password):
        self.site_name = site_name
        self.site_password = site_password
        self.port = 0
        self.upload_path = None
        # The archives taken, by their file names: their sizes.
        self.archives = {}
        self.next_task_id = 4001

    def check_site(self, task):
        if task.get("sitename") != self.site_name:
            return ERROR_BAD_NAME
        if not secrets.compare_digest(task.get("sitepw", "").encode(),
                                      self.site_password.encode()):
            return ERROR_BAD_PASSWORD
        return None

    def answer_request(self, body):
        if not body:
            return site_error(ERROR_EMPTY_REQUEST)
        try:
            request = ElementTree.fromstring(body)
        except ElementTree.ParseError:
            return site_error(ERROR_BAD_XML)
        task = request.find("task")
        if request.tag != "request" or task is None:
            return site_error(ERROR_NO_TASK)
        refused = self.check_site(task)
        if refused is not None:
            say(f"refused a request for site {task.get('sitename')!r}: error {refused}")
            return site_error(refused)
        code = task.get("code")
        if code == TASK_HOSTS:
            return self.answer_hosts(task)
        if code == TASK_END_OF_UPLOAD:
            return self.answer_end_of_upload(task)
        if code == TASK_ORDERS:
            return self.answer_orders(task)
        return site_error(ERROR_BAD_TASK_CODE)

    def answer_hosts(self, task):
        say(f"upload announced with {task.get('nuvusercount', '0')} users")
        # A path of its own for each upload: an archive sent anywhere else is refused.
        self.upload_path = f"/upload/{secrets.token_hex(8)}"
        host = (f'<host id="1" protocol="http" address="127.0.0.1" port="{self.port}" '
                f'file={quoteattr(self.upload_path)}/>')
        return answer_document(f'id="0" status="{STATUS_DONE}" '
                               f'nuvmaxusercount="{MAX_USER_COUNT}"', f"<hosts>{host}</hosts>")

    def take_archive(self, path, content_type, body):
        """The upload host's answer to a POST of the archive: its error code and file."""
        if self.upload_path is None or path != self.upload_path:
            say(f"refused an archive sent to {path}")
            return UPLOAD_WRITE_ERROR, "", 0
        self.upload_path = None
        name, data = archive_of(content_type, body)
        if data is None or not name.startswith(self.site_name):
            say("refused a form without an archive of this site")
            return UPLOAD_WRITE_ERROR, name or "", 0
        try:
            describe_archive(name, data)
        except (zipfile.BadZipFile, KeyError, ElementTree.ParseError) as failure:
            say(f"refused archive {name}: {failure}")
            return UPLOAD_WRITE_ERROR, name, len(data)
        self.archives[name] = len(data)
        return UPLOAD_DONE, name, len(data)

    def answer_end_of_upload(self, task):
        files = task.findall("file")
        for file in files:
            name = file.get("name", "")
            if name not in self.archives:
                return site_error(ERROR_FILE_NOT_FOUND)
            if file.get("size") != str(self.archives[name]):
                return site_error(ERROR_BAD_FILE_SIZE)
        if not files:
            return site_error(ERROR_FILE_NOT_FOUND)
        task_id = self.next_task_id
        self.next_task_id += 1
        reports = ", ".join(report.get("email", "") for report in task.findall("report"))
        say(f"upload ended: task {task_id}" + (f", report to {reports}" if reports else ""))
        return answer_document(f'id="{task_id}" status="{STATUS_DONE}"')

    def answer_orders(self, task):
        begin = request_time(task, "datebegin")
        end = request_time(task, "dateend")
        chosen = [order for date, order in ORDERS
                  if (begin is None or shop_time(date) >= begin)
                  and (end is None or shop_time(date) <= end)]
        say(f"orders asked from {begin or 'the first'} to {end or 'the last'}: "
            f"sending {len(chosen)}")
        # The bounds that the shop applied, in its own time.
        bounds = "".join(f' {name}="{bound.astimezone(timezone.utc):%Y-%m-%d %H:%M:%S}"'
                         for name, bound in (("datebegin", begin), ("dateend", end)) if bound)
        orders = f'<orders version="1"{bounds}>\r\n' + "\r\n".join(chosen) + "\r\n</orders>"
        return answer_document(f'id="0" status="{STATUS_DONE}" '
                               f'nuvmaxusercount="{MAX_USER_COUNT}"', orders)


def archive_of(content_type, body):
    """The file name and bytes of the form's "file" part, or None for the bytes."""
    head = f"Content-Type: {content_type}\r\nMIME-Version: 1.0\r\n\r\n".encode()
    form = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
    if not form.is_multipart():
        return None, None
    for part in form.iter_parts():
        if part.get_param("name", header="content-disposition") == "file":
            return part.get_filename() or "", part.get_payload(decode=True)
    return None, None


def describe_archive(name, data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        catalogue = ElementTree.fromstring(archive.read("data.xml"))
        pictures = [entry for entry in archive.namelist() if entry != "data.xml"]
    say(f"received archive {name}: {len(data)} bytes, from {catalogue.get('nuvbackoffice')}")
    for list_name, record_name in LISTS.items():
        for records in catalogue.findall(list_name):
            kept = [r for r in records.findall(record_name) if r.get("command") != COMMAND_DELETE]
            deleted = len(records.findall(record_name)) - len(kept)
            keys = ", ".join(key_of(record) for record in kept)
            say(f"  {list_name}: {len(kept)} ({keys})" +
                (f", {deleted} to delete" if deleted else ""))
    say(f"  pictures: {len(pictures)} ({', '.join(pictures)})")


def key_of(record):
    for key in ("sku", "email", "code"):
        if key in record.attrib:
            return record.get(key)
    return "?"


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "LocalShop/1.0"
    shop = None

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def send_xml(self, text):
        data = text.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=UTF-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    # The XML requests go out as GET requests with a body.
    def do_GET(self):
        if self.path != "/xml":
            self.send_error(404)
            return
        self.send_xml(self.shop.answer_request(self.body()))

    def do_POST(self):
        code, name, size = self.shop.take_archive(self.path, self.headers.get("Content-Type", ""),
                                                  self.body())
        self.send_xml(f'<?xml version="1.0"?><upload errcode="{code}">'
                      f'<file name={quoteattr(name)} size="{size}"/></upload>')

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    arguments.add_argument("--port-file", required=True, help="where to write the port")
    arguments.add_argument("--lifetime", type=float, default=600,
                           help="seconds after which the shop stops by itself")
    options = arguments.parse_args()
    site_name = os.environ.get("NUV_SITE_NAME", "")
    site_password = os.environ.get("NUV_SITE_PASSWORD", "")
    if not site_name or not site_password:
        sys.exit("local_shop: set NUV_SITE_NAME and NUV_SITE_PASSWORD")

    Handler.shop = Shop(site_name, site_password)
    socketserver.TCPServer.allow_reuse_address = True
    with socketserver.TCPServer(("127.0.0.1", 0), Handler) as server:
        Handler.shop.port = server.server_address[1]
        for stop in (signal.SIGTERM, signal.SIGINT):
            signal.signal(stop, lambda *_: threading.Thread(target=server.shutdown).start())
        deadline = threading.Timer(options.lifetime, server.shutdown)
        deadline.daemon = True
        deadline.start()
        written = f"{options.port_file}.new"
        with open(written, "w", encoding="ascii") as port_file:
            port_file.write(f"{Handler.shop.port}\n")
        os.replace(written, options.port_file)
        say(f"listening on http://127.0.0.1:{Handler.shop.port}/xml for site {site_name}")
        server.serve_forever()
    say("stopped")


if __name__ == "__main__":
    main()
