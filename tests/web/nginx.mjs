// The page and the songs served by Debian's nginx, as the README shows for real hosting: the same
// folders, the types a browser insists on, the precompressed copies and the cache headers.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const nginxExe = process.env.NGINX || '/usr/sbin/nginx';
const brotliModule = '/usr/share/nginx/modules/ngx_http_brotli_static_module.so';

// The server block of the README's "Hosting" section, for `web` (the build) and `content` (the
// online songs).
export function serverBlock(web, content, listen) {
  return `
    server {
        listen ${listen};
        root ${web};
        etag on;
        gzip_static on;
        ${fs.existsSync(brotliModule) ? 'brotli_static on;' : ''}
        add_header Access-Control-Allow-Origin "*" always;
        add_header Cache-Control "no-cache" always;
        location / {
            try_files $uri $uri/ @content;
        }
        # A name with a content hash never changes what it holds.
        location ~ "\\.[0-9a-f]{16}\\." {
            add_header Access-Control-Allow-Origin "*" always;
            add_header Cache-Control "public, max-age=31536000, immutable" always;
        }
        location = /manifest.webmanifest {
            types { }
            default_type application/manifest+json;
        }
        # The online songs, beside the page's own.
        location @content {
            root ${content};
        }
    }`;
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// nginx on a free loopback port with a configuration and folders of its own, in the foreground
// (so it ends with the test), or on `port` when one is given; the same shape as startServer in
// phone.mjs.
export async function startNginx(web, content, port = 0) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvello-nginx-'));
  port ||= await freePort();
  const config = path.join(dir, 'nginx.conf');
  fs.writeFileSync(config, `
${fs.existsSync(brotliModule) ? `load_module ${brotliModule};` : ''}
worker_processes 1;
daemon off;
pid ${dir}/nginx.pid;
error_log ${dir}/error.log warn;
${process.getuid?.() === 0 ? 'user root;' : ''}
events { worker_connections 256; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path ${dir}/body;
    proxy_temp_path ${dir}/proxy;
    fastcgi_temp_path ${dir}/fastcgi;
    uwsgi_temp_path ${dir}/uwsgi;
    scgi_temp_path ${dir}/scgi;
    ${serverBlock(web, content, `127.0.0.1:${port}`)}
}
`);
  const child = spawn(nginxExe, ['-p', dir, '-c', config, '-e', `${dir}/error.log`],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  process.on('exit', () => child.kill('SIGTERM'));
  const base = `http://127.0.0.1:${port}/`;
  // Ready once it answers.
  for (let tries = 0; ; ++tries) {
    if (child.exitCode !== null) throw new Error(`nginx exited ${child.exitCode}: ${err}`);
    try {
      if ((await fetch(base)).ok) break;
    } catch { /* not listening yet */ }
    if (tries > 100) throw new Error(`nginx did not answer in 10 s: ${err}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  return {
    base,
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      const ended = new Promise((r) => child.on('exit', (code) => r(code)));
      child.kill('SIGQUIT'); // nginx's graceful stop
      const code = await ended;
      fs.rmSync(dir, { recursive: true, force: true });
      return code ?? 0;
    },
  };
}
