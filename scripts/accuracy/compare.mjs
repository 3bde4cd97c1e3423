// Compares the program's Fajr, Dhuhr, Asr, Maghrib and Isha with those of adhan, an
// independent high-precision prayer-time library, for 50 places from the equator to
// latitude 48 over the year 2024, and prints the share within one minute and the
// largest difference. The library is installed here only, never in the product.
//
//   cd scripts/accuracy && npm ci && node compare.mjs [path to velmira]
process.env.TZ = 'UTC';  // the library reads calendar days in the process's zone

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CalculationParameters, Coordinates, HighLatitudeRule, Madhab, PrayerTimes } from 'adhan';

const here = path.dirname(fileURLToPath(import.meta.url));
const program = process.argv[2] || path.join(here, '..', '..', 'build', 'velmira');
const YEAR = 2024, DAYS = 366;

// The program's methods with their angles; Maghrib is sunset for all of them.
const METHODS = [
  { name: 'MWL, Shafii', method: 3, juristic: 0, fajr: 18, isha: 17, madhab: Madhab.Shafi },
  { name: 'Egyptian, Shafii', method: 5, juristic: 0, fajr: 19.5, isha: 17.5, madhab: Madhab.Shafi },
  { name: 'ISNA, Hanafi', method: 2, juristic: 1, fajr: 15, isha: 15, madhab: Madhab.Hanafi },
];
const PRAYERS = ['fajr', 'dhuhr', 'asr', 'maghrib', 'isha'];

// 50 places, |latitude| from 0 to 48 in both hemispheres, spread round the world,
// each with the whole-hour zone of its longitude (the program's time zones are whole hours).
const places = Array.from({ length: 50 }, (_, i) => {
  const lat = (i % 2 ? -1 : 1) * Math.round((48 * i / 49) * 1e4) / 1e4;
  const lon = Math.round((-175 + 7.1 * i) * 1e4) / 1e4;
  return { lat, lon, tz: Math.max(-12, Math.min(14, Math.round(lon / 15))) };
});

// The program's times as minutes since the epoch, from its iCalendar output.
function programTimes(place, m) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'velmira-accuracy-')), 'times.ics');
  execFileSync(program, ['times', '--ics', file, '--days', String(DAYS), '--date', `${YEAR}-01-01`,
    '--lat', String(place.lat), '--lon', String(place.lon), '--tz', String(place.tz),
    '--method', String(m.method), '--juristic', String(m.juristic)]);
  const text = fs.readFileSync(file, 'utf8');
  fs.rmSync(path.dirname(file), { recursive: true });
  const times = new Map();
  for (const event of text.split('BEGIN:VEVENT').slice(1)) {
    const uid = event.match(/UID:(\d{8})-(\w+)-/);
    const start = event.match(/DTSTART;TZID=[^:]+:(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})/);
    const [, y, mo, d, h, mi] = start.map(Number);
    times.set(`${uid[1]}-${uid[2]}`, Date.UTC(y, mo - 1, d, h, mi) / 60000 - place.tz * 60);
  }
  return times;
}

function libraryTimes(place, m, day) {
  const params = new CalculationParameters('Other', m.fajr, m.isha);
  params.madhab = m.madhab;
  params.highLatitudeRule = HighLatitudeRule.MiddleOfTheNight;
  const t = new PrayerTimes(new Coordinates(place.lat, place.lon), day, params);
  return { fajr: t.fajr, dhuhr: t.dhuhr, asr: t.asr, maghrib: t.maghrib, isha: t.isha };
}

const key = (day) => day.toISOString().slice(0, 10).replace(/-/g, '');
for (const m of METHODS) {
  const stats = Object.fromEntries(PRAYERS.map((p) => [p, { n: 0, within: 0, same: 0, worst: 0, where: '' }]));
  let missing = 0;
  for (const place of places) {
    const ours = programTimes(place, m);
    for (let i = 0; i < DAYS; ++i) {
      const day = new Date(Date.UTC(YEAR, 0, 1 + i));
      const theirs = libraryTimes(place, m, day);
      for (const p of PRAYERS) {
        const mine = ours.get(`${key(day)}-${p}`);
        if (mine === undefined || !theirs[p] || isNaN(theirs[p])) { ++missing; continue; }
        const diff = Math.abs(mine - theirs[p].getTime() / 60000);
        const s = stats[p];
        ++s.n;
        if (diff <= 1) ++s.within;
        if (diff === 0) ++s.same;
        if (diff > s.worst) { s.worst = diff; s.where = `${place.lat},${place.lon} on ${key(day)}`; }
      }
    }
  }
  const all = Object.values(stats).reduce((a, s) => ({ n: a.n + s.n, within: a.within + s.within, same: a.same + s.same }), { n: 0, within: 0, same: 0 });
  const worst = Object.entries(stats).reduce((a, [p, s]) => (s.worst > a.worst ? { ...s, p } : a), { worst: -1 });
  console.log(`${m.name}: ${(100 * all.within / all.n).toFixed(3)}% of ${all.n} times within one minute ` +
    `(${(100 * all.same / all.n).toFixed(1)}% on the same minute); ` +
    `largest difference ${worst.worst} min (${worst.p}, ${worst.where})${missing ? `; ${missing} not comparable` : ''}`);
  for (const p of PRAYERS) {
    const s = stats[p];
    console.log(`  ${p.padEnd(8)} ${(100 * s.within / s.n).toFixed(3)}% within one minute, largest ${s.worst} min (${s.where})`);
  }
}
