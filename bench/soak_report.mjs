// The soak benchmark's report and memory plot, from its CSV alone (so an interrupted or still
// running soak can be read at any time).
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const pollSeconds = 2;
const partsShown = ['total', 'ui', 'web', 'network'];
const colors = ['#222222', '#d62728', '#1f77b4', '#2ca02c', '#9467bd', '#ff7f0e', '#8c564b'];

function readCsv(file) {
  const [head, ...lines] = readFileSync(file, 'utf8').trim().split('\n');
  const names = head.split(',');
  return lines.map((line) => {
    const cells = line.match(/("[^"]*"|[^,]+)/g).map((c) => c.replace(/^"|"$/g, ''));
    const row = Object.fromEntries(names.map((n, i) => [n, cells[i]]));
    for (const n of ['elapsed_s', 'cpu_s', 'pss_anon_mib', 'pss_shmem_mib', 'load1']) row[n] = Number(row[n]);
    return row;
  });
}

// run → { label, samples: [{ t, load, parts: { part → { cpu, mib } } }] }, parts summed into "total".
function collect(rows) {
  const runs = new Map();
  for (const row of rows) {
    const run = runs.get(row.run) ?? { label: row.label, byTime: new Map() };
    runs.set(row.run, run);
    const sample = run.byTime.get(row.elapsed_s) ?? { t: row.elapsed_s, load: row.load1, parts: {} };
    run.byTime.set(row.elapsed_s, sample);
    sample.parts[row.part] = { cpu: row.cpu_s, mib: row.pss_anon_mib + row.pss_shmem_mib };
  }
  for (const run of runs.values()) {
    run.samples = [...run.byTime.values()].sort((a, b) => a.t - b.t);
    for (const s of run.samples) {
      s.parts.total = Object.values(s.parts).reduce((a, p) => ({ cpu: a.cpu + p.cpu, mib: a.mib + p.mib }),
        { cpu: 0, mib: 0 });
    }
    delete run.byTime;
  }
  return runs;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor(sorted.length / 2)];
};

// Least-squares slope of memory (MiB) over time, in MiB an hour.
function slopePerHour(points) {
  if (points.length < 3) return NaN;
  const n = points.length;
  const mt = points.reduce((a, p) => a + p.t, 0) / n;
  const mm = points.reduce((a, p) => a + p.mib, 0) / n;
  const num = points.reduce((a, p) => a + (p.t - mt) * (p.mib - mm), 0);
  const den = points.reduce((a, p) => a + (p.t - mt) ** 2, 0);
  return den === 0 ? NaN : (num / den) * 3600;
}

const fmt = (x, digits = 2) => (Number.isFinite(x) ? x.toFixed(digits) : '–');

function cpuSection(runs, lines) {
  const bare = runs.get('bare');
  const steady = runs.get('steady');
  const share = (run, part = 'total') => {
    const a = run.samples[0];
    const b = run.samples.at(-1);
    return (100 * (b.parts[part].cpu - a.parts[part].cpu)) / (b.t - a.t);
  };
  const step = Math.max(1, Math.round(60 / (bare.samples[1].t - bare.samples[0].t)));
  const perMinute = (run) => {
    const values = [];
    for (let i = 0; i + step < run.samples.length; i += step) {
      values.push(run.samples[i + step].parts.total.cpu - run.samples[i].parts.total.cpu);
    }
    return values;
  };
  const bareMinutes = perMinute(bare);
  lines.push('CPU, % of one core over the whole run (UI / web / network), and against the bare window:',
    'the whole run; the median and range of the per-minute ratios (each minute against the same minute',
    'of the bare window)');
  for (const [name, run] of runs) {
    const parts = ['ui', 'web', 'network'].map((p) => (run.samples[0].parts[p] ? fmt(share(run, p)) : '–'));
    let ratio = '';
    if (name !== 'bare') {
      const ratios = perMinute(run).map((v, i) => v / bareMinutes[i]).filter(Number.isFinite);
      ratio = `  ${fmt(share(run) / share(bare))}x; per minute median ${fmt(median(ratios))}x ` +
        `(${fmt(Math.min(...ratios))}–${fmt(Math.max(...ratios))})`;
    }
    lines.push(`  ${name.padEnd(16)} ${fmt(share(run)).padStart(6)} % (${parts.join(' / ')})${ratio}`);
  }
  lines.push('', `CPU per poll (one every ${pollSeconds} s), ms: above the bare window; above the unchanged status`);
  for (const [name, run] of runs) {
    if (name === 'bare') continue;
    const seconds = run.samples.at(-1).t - run.samples[0].t;
    const polls = seconds / pollSeconds;
    const cpu = (r) => r.samples.at(-1).parts.total.cpu - r.samples[0].parts.total.cpu;
    const overSteady = steady && name !== 'steady' ? fmt((1000 * (cpu(run) - cpu(steady))) / polls, 1) : '–';
    lines.push(`  ${name.padEnd(16)} ${fmt((1000 * (cpu(run) - cpu(bare))) / polls, 1)}; ${overSteady}`);
  }
}

function memorySection(runs, warmupMinutes, lines) {
  const end = Math.min(...[...runs.values()].map((r) => r.samples.at(-1).t));
  const warmup = Math.min(warmupMinutes * 60, end / 2);
  lines.push('', `Memory, PSS less file pages (MiB): at the start, after the warm-up (${fmt(warmup / 60, 1)} min), ` +
    'at the end; growth after the warm-up in MiB an hour: fitted over the whole rest, and the largest of',
    'its quarter-hours (each fitted on its own; a quarter-hour shorter than 10 min is left out)');
  for (const [name, run] of runs) {
    for (const part of partsShown) {
      if (run.samples[0].parts[part] === undefined) continue;
      const points = run.samples.filter((s) => s.parts[part]).map((s) => ({ t: s.t, mib: s.parts[part].mib }));
      const at = (t) => points.reduce((best, p) => (Math.abs(p.t - t) < Math.abs(best.t - t) ? p : best)).mib;
      const after = points.filter((p) => p.t >= warmup);
      const quarters = [];
      for (let from = warmup; from + 600 <= end; from += 900) {
        quarters.push(slopePerHour(after.filter((p) => p.t >= from && p.t <= from + 900)));
      }
      const worst = quarters.filter(Number.isFinite).reduce((a, b) => (Number.isNaN(a) || b > a ? b : a), NaN);
      lines.push(`  ${name.padEnd(16)} ${part.padEnd(8)} ${fmt(at(0)).padStart(7)} ${fmt(at(warmup)).padStart(7)} ` +
        `${fmt(at(end)).padStart(7)}   ${fmt(slopePerHour(after)).padStart(6)}/h   quarter-hours ` +
        `${quarters.map((q) => fmt(q)).join(' ')} (largest ${fmt(worst)})`);
    }
  }
}

// Memory since each run's first sample, one panel per part, one line per run.
function memorySvg(runs) {
  const width = 960;
  const panel = 240;
  const margin = { left: 64, right: 180, top: 28, bottom: 34 };
  const end = Math.max(...[...runs.values()].map((r) => r.samples.at(-1).t)) / 60;
  const out = [];
  partsShown.slice(0, 3).forEach((part, k) => {
    const top = k * (panel + margin.top + margin.bottom) + margin.top;
    const series = [...runs].map(([name, run]) => {
      const base = run.samples[0].parts[part]?.mib ?? 0;
      return [name, run.samples.filter((s) => s.parts[part]).map((s) => [s.t / 60, s.parts[part].mib - base])];
    });
    const values = series.flatMap(([, pts]) => pts.map((p) => p[1]));
    const lo = Math.min(0, ...values);
    const hi = Math.max(0.5, ...values);
    const x = (m) => margin.left + ((width - margin.left - margin.right) * m) / Math.max(end, 1e-9);
    const y = (v) => top + panel - (panel * (v - lo)) / (hi - lo);
    out.push(`<text x="${margin.left}" y="${top - 8}" font-weight="bold">${part}: MiB since the start</text>`);
    out.push(`<rect x="${margin.left}" y="${top}" width="${width - margin.left - margin.right}" height="${panel}" ` +
      'fill="none" stroke="#999"/>');
    for (let i = 0; i <= 4; i += 1) {
      const v = lo + ((hi - lo) * i) / 4;
      out.push(`<text x="${margin.left - 6}" y="${y(v) + 4}" text-anchor="end">${v.toFixed(1)}</text>`);
      const m = (end * i) / 4;
      out.push(`<text x="${x(m)}" y="${top + panel + 16}" text-anchor="middle">${m.toFixed(end < 10 ? 1 : 0)} min</text>`);
    }
    series.forEach(([name, pts], i) => {
      const d = pts.map(([m, v]) => `${x(m).toFixed(1)},${y(v).toFixed(1)}`).join(' ');
      out.push(`<polyline fill="none" stroke="${colors[i % colors.length]}" stroke-width="1.5" points="${d}"/>`);
      out.push(`<text x="${width - margin.right + 10}" y="${top + 16 + 18 * i}" fill="${colors[i % colors.length]}">` +
        `${name}</text>`);
    });
  });
  const height = 3 * (panel + margin.top + margin.bottom);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" font-family="sans-serif" ` +
    `font-size="12"><rect width="100%" height="100%" fill="white"/>${out.join('')}</svg>\n`;
}

export function writeReport(csvFile, { warmupMinutes }) {
  const runs = collect(readCsv(csvFile));
  if (!runs.has('bare')) throw new Error('no bare window in the CSV');
  const samples = runs.get('bare').samples;
  if (samples.length < 3) throw new Error('fewer than three samples');
  const loads = samples.map((s) => s.load);
  const lines = [`${fmt(samples.at(-1).t / 60, 1)} min, a sample every ${fmt(samples[1].t - samples[0].t, 0)} s; ` +
    `load average (1 min) ${fmt(Math.min(...loads), 1)}–${fmt(Math.max(...loads), 1)}, median ${fmt(median(loads), 1)}`];
  for (const [name, run] of runs) lines.push(`  ${name}: ${run.label}`);
  lines.push('');
  cpuSection(runs, lines);
  memorySection(runs, warmupMinutes, lines);
  const dir = path.dirname(csvFile);
  writeFileSync(path.join(dir, 'soak-report.txt'), `${lines.join('\n')}\n`);
  writeFileSync(path.join(dir, 'soak-memory.svg'), memorySvg(runs));
  console.log(lines.join('\n'));
  console.log(`\nwritten: ${path.join(dir, 'soak-report.txt')}, ${path.join(dir, 'soak-memory.svg')}`);
}
