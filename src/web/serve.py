#!/usr/bin/env python3
"""Serves the built site on this machine as a static host should: each file
with its type, and the gzip copy the site builder wrote beside a file
(NAME.gz) to a browser that accepts gzip; over connections that stay open;
files whose names carry their digest cached for good, the others checked
with the server each time.

usage: serve.py SITE_DIR [PORT]   (port 0: any free port; the line
"Serving HTTP on ... port N" says which)
"""
import functools
import http.server
import os
import re
import sys

# A name the site builder gave a file from its content: NAME.DIGEST.EXT.
DIGEST_NAME = re.compile(r'\.[0-9a-f]{10}\.[a-z0-9]+$')


def cache_control(path):
    """A file named by its digest never changes; any other may, with the
    next build."""
    if DIGEST_NAME.search(path):
        return 'public, max-age=31536000, immutable'
    return 'no-cache'


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip: named, or left to `*`,
    with a weight above 0 (gzip;q=0 refuses it)."""
    weights = {}
    for part in header.split(','):
        name, *params = [p.strip() for p in part.split(';')]
        weight = 1.0
        for param in params:
            key, _, value = param.partition('=')
            if key.strip().lower() == 'q':
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        if name:
            weights[name.lower()] = weight
    return weights.get('gzip', weights.get('x-gzip', weights.get('*', 0.0))) > 0


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Every reply says its length, so a connection serves request after
    # request instead of one each.
    protocol_version = 'HTTP/1.1'
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.webmanifest': 'application/manifest+json',
        '.webp': 'image/webp',
        '.woff2': 'font/woff2',
    }

    def end_headers(self):
        if getattr(self, 'cached_as', None):
            self.send_header('Cache-Control', self.cached_as)
            self.cached_as = None
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        self.cached_as = cache_control(path)
        if os.path.isdir(path):
            if not self.path.split('?')[0].endswith('/'):
                return super().send_head()
            path = os.path.join(path, 'index.html')
        packed = path + '.gz'
        accepts = accepts_gzip(self.headers.get('Accept-Encoding', ''))
        if not accepts or not os.path.isfile(path) or not os.path.isfile(packed):
            return super().send_head()
        try:
            f = open(packed, 'rb')
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return f


def main(site, port):
    handler = functools.partial(SiteHandler, directory=site)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        host, bound = server.server_address[:2]
        print(f'Serving HTTP on {host} port {bound} (http://{host}:{bound}/) ...', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8766)
