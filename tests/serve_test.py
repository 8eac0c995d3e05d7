#!/usr/bin/env python3
"""The site's little server (src/web/serve.py) as a browser and a cache meet
it: on one kept connection, every reply's caching, validation and Vary."""
import email.utils
import functools
import gzip
import http.client
import importlib.util
import os
import pathlib
import sys
import tempfile
import threading
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
spec = importlib.util.spec_from_file_location('serve', ROOT / 'src/web/serve.py')
serve = importlib.util.module_from_spec(spec)
spec.loader.exec_module(serve)

# A file's time, far enough back that a date after it is not in the future.
CHANGED = 1_700_000_000
LATER = email.utils.formatdate(CHANGED + 3600, usegmt=True)
EARLIER = email.utils.formatdate(CHANGED - 3600, usegmt=True)
GZIP = {'Accept-Encoding': 'gzip, deflate'}


class Quiet(serve.SiteHandler):
    def log_message(self, *args):
        pass


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = tempfile.TemporaryDirectory()
        site = pathlib.Path(cls.site.name)
        # The site builder's kinds of file: the page and a digest-named
        # module with their gzip copies, a digest-named picture without one.
        for name, data in [('index.html', b'<!DOCTYPE html><title>t</title>' * 20),
                           ('main.0123abcdef.js', b'console.log(1);' * 40),
                           ('pic.0123abcdef.webp', b'RIFF....WEBP')]:
            (site / name).write_bytes(data)
            if not name.endswith('.webp'):
                (site / (name + '.gz')).write_bytes(gzip.compress(data))
        for path in site.iterdir():
            os.utime(path, (CHANGED, CHANGED))
        handler = functools.partial(Quiet, directory=str(site))
        cls.server = serve.http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()
        cls.connection = http.client.HTTPConnection('127.0.0.1', cls.server.server_address[1], timeout=30)

    @classmethod
    def tearDownClass(cls):
        cls.connection.close()
        cls.server.shutdown()
        cls.server.server_close()
        cls.site.cleanup()

    def ask(self, path, headers=None, method='GET'):
        self.connection.request(method, path, headers=headers or {})
        reply = self.connection.getresponse()
        body = reply.read()
        return reply, body

    def test_errors_are_never_kept(self):
        for path in ['/main.fedcba9876.js', '/gone.html', '/main.fedcba9876.js']:
            with self.subTest(path=path):
                # After a reply that is kept for good and varies, on the same connection.
                self.ask('/main.0123abcdef.js', GZIP)
                reply, _ = self.ask(path, GZIP)
                self.assertEqual(reply.status, 404)
                self.assertEqual(reply.getheader('Cache-Control'), 'no-store')
                self.assertIsNone(reply.getheader('Vary'))

    def test_every_file_says_when_it_changed_and_answers_a_check(self):
        cases = [
            ('/', GZIP, 'gzip', 'no-cache'),
            ('/', {}, None, 'no-cache'),
            ('/index.html', {'Accept-Encoding': 'gzip;q=0'}, None, 'no-cache'),
            ('/main.0123abcdef.js', GZIP, 'gzip', 'public, max-age=31536000, immutable'),
            ('/main.0123abcdef.js', {}, None, 'public, max-age=31536000, immutable'),
            ('/pic.0123abcdef.webp', GZIP, None, 'public, max-age=31536000, immutable'),
        ]
        for path, headers, encoding, cached in cases:
            with self.subTest(path=path, headers=headers):
                reply, body = self.ask(path, headers)
                self.assertEqual(reply.status, 200)
                self.assertEqual(reply.getheader('Content-Encoding'), encoding)
                self.assertEqual(reply.getheader('Cache-Control'), cached)
                self.assertEqual(int(reply.getheader('Content-Length')), len(body))
                changed = reply.getheader('Last-Modified')
                self.assertEqual(email.utils.parsedate_to_datetime(changed).timestamp(), CHANGED)

                for since in (changed, LATER):
                    reply, body = self.ask(path, {**headers, 'If-Modified-Since': since})
                    self.assertEqual((reply.status, body), (304, b''), since)
                    self.assertEqual(reply.getheader('Cache-Control'), cached)
                reply, body = self.ask(path, {**headers, 'If-Modified-Since': EARLIER})
                self.assertEqual(reply.status, 200)
                self.assertTrue(body)
                reply, _ = self.ask(path, {**headers, 'If-Modified-Since': 'yesterday'})
                self.assertEqual(reply.status, 200, 'a date that is none is no check')

    def test_vary_on_every_reply_whose_body_depends_on_accept_encoding(self):
        cases = [
            ('/', GZIP, 'Accept-Encoding'),
            ('/', {}, 'Accept-Encoding'),
            ('/', {**GZIP, 'If-Modified-Since': LATER}, 'Accept-Encoding'),
            ('/', {'If-Modified-Since': LATER}, 'Accept-Encoding'),
            ('/main.0123abcdef.js', GZIP, 'Accept-Encoding'),
            ('/main.0123abcdef.js', {'Accept-Encoding': 'identity'}, 'Accept-Encoding'),
            ('/pic.0123abcdef.webp', GZIP, None),
            ('/pic.0123abcdef.webp', {}, None),
        ]
        for path, headers, vary in cases:
            with self.subTest(path=path, headers=headers):
                for method in ('GET', 'HEAD'):
                    reply, _ = self.ask(path, headers, method)
                    self.assertEqual(reply.getheader('Vary'), vary, method)


if __name__ == '__main__':
    unittest.main()
