// Compares the program's Fajr, Dhuhr, Asr, Maghrib and Isha with those of adhan, an
// independent high-precision prayer-time library, for 50 cities from the equator to
// latitude 48, each in its own zone, over the year 2024 (clock changes in both
// hemispheres), and prints the share within one minute and the largest difference,
// and the largest difference of the cities of half-hour and 45-minute zones. The
// library is installed here only, never in the product.
//
//   cd scripts/accuracy && npm ci && node compare.mjs [path to velmira]
process.env.TZ = 'UTC';  // the library reads calendar days in the process's zone

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CalculationParameters, Coordinates, HighLatitudeRule, Madhab, PrayerTimes, Rounding } from 'adhan';

const here = path.dirname(fileURLToPath(import.meta.url));
const program = process.argv[2] || path.join(here, '..', '..', 'build', 'velmira');
const YEAR = 2024, DAYS = 366;

// The program's methods with their angles, and what the authorities add to the computed
// times (their precautionary minutes); Maghrib is sunset for all of them.
const IHTIYAT = { fajr: 2, sunrise: -2, dhuhr: 2, asr: 2, maghrib: 2, isha: 2 };
const METHODS = [
  { name: 'MWL, Shafii', method: 3, juristic: 0, fajr: 18, isha: 17 },
  { name: 'ISNA, Hanafi', method: 2, juristic: 1, fajr: 15, isha: 15 },
  { name: 'Egyptian, Shafii', method: 5, juristic: 0, fajr: 19.5, isha: 17.5 },
  { name: 'Karachi, Hanafi', method: 1, juristic: 1, fajr: 18, isha: 18 },
  { name: 'Umm al-Qura, Shafii', method: 4, juristic: 0, fajr: 19, isha: 0, ishaInterval: 90 },
  { name: 'Kemenag RI, Shafii', method: 7, juristic: 0, fajr: 20, isha: 18, adjustments: IHTIYAT },
  { name: 'JAKIM, Shafii', method: 8, juristic: 0, fajr: 20, isha: 18, adjustments: IHTIYAT },
  { name: 'MUIS, Shafii', method: 9, juristic: 0, fajr: 20, isha: 18, adjustments: { dhuhr: 1 }, roundUp: true },
];
const PRAYERS = ['fajr', 'dhuhr', 'asr', 'maghrib', 'isha'];

// 50 cities, |latitude| 0 to 48 in both hemispheres, round the world, each in its own
// IANA zone: daylight saving in both hemispheres (New York, Madrid, Beirut, Cairo,
// Sydney, Adelaide, Santiago, Auckland, St. John's) and the half-hour and 45-minute
// zones (Delhi, Colombo, Kabul, Tehran, Kathmandu, Yangon, Adelaide, St. John's).
const places = [
  ['Jakarta', -6.1754, 106.8272, 'Asia/Jakarta'], ['Makassar', -5.1477, 119.4327, 'Asia/Makassar'],
  ['Jayapura', -2.5337, 140.7181, 'Asia/Jayapura'], ['Kuala Lumpur', 3.139, 101.6869, 'Asia/Kuala_Lumpur'],
  ['Singapore', 1.2938, 103.853, 'Asia/Singapore'], ['Bandar Seri Begawan', 4.8903, 114.9402, 'Asia/Brunei'],
  ['Manila', 14.5995, 120.9842, 'Asia/Manila'], ['Bangkok', 13.7563, 100.5018, 'Asia/Bangkok'],
  ['Dhaka', 23.8103, 90.4125, 'Asia/Dhaka'], ['Delhi', 28.6139, 77.209, 'Asia/Kolkata'],
  ['Colombo', 6.9271, 79.8612, 'Asia/Colombo'], ['Kathmandu', 27.7172, 85.324, 'Asia/Kathmandu'],
  ['Yangon', 16.8409, 96.1735, 'Asia/Yangon'], ['Karachi', 24.8607, 67.0011, 'Asia/Karachi'],
  ['Kabul', 34.5553, 69.2075, 'Asia/Kabul'], ['Tehran', 35.6892, 51.389, 'Asia/Tehran'],
  ['Riyadh', 24.7136, 46.6753, 'Asia/Riyadh'], ['Makkah', 21.4225, 39.8262, 'Asia/Riyadh'],
  ['Dubai', 25.2048, 55.2708, 'Asia/Dubai'], ['Cairo', 30.0444, 31.2357, 'Africa/Cairo'],
  ['Istanbul', 41.0082, 28.9784, 'Europe/Istanbul'], ['Amman', 31.9454, 35.9284, 'Asia/Amman'],
  ['Beirut', 33.8938, 35.5018, 'Asia/Beirut'], ['Baghdad', 33.3152, 44.3661, 'Asia/Baghdad'],
  ['Tashkent', 41.2995, 69.2401, 'Asia/Tashkent'], ['Almaty', 43.222, 76.8512, 'Asia/Almaty'],
  ['Tokyo', 35.6762, 139.6503, 'Asia/Tokyo'], ['Beijing', 39.9042, 116.4074, 'Asia/Shanghai'],
  ['Sydney', -33.8688, 151.2093, 'Australia/Sydney'], ['Melbourne', -37.8136, 144.9631, 'Australia/Melbourne'],
  ['Adelaide', -34.9285, 138.6007, 'Australia/Adelaide'], ['Perth', -31.9505, 115.8605, 'Australia/Perth'],
  ['Auckland', -36.8485, 174.7633, 'Pacific/Auckland'], ['Johannesburg', -26.2041, 28.0473, 'Africa/Johannesburg'],
  ['Nairobi', -1.2921, 36.8219, 'Africa/Nairobi'], ['Lagos', 6.5244, 3.3792, 'Africa/Lagos'],
  ['Dakar', 14.7167, -17.4677, 'Africa/Dakar'], ['Casablanca', 33.5731, -7.5898, 'Africa/Casablanca'],
  ['Madrid', 40.4168, -3.7038, 'Europe/Madrid'], ['Rome', 41.9028, 12.4964, 'Europe/Rome'],
  ['Sarajevo', 43.8563, 18.4131, 'Europe/Sarajevo'], ['New York', 40.7128, -74.006, 'America/New_York'],
  ['Chicago', 41.8781, -87.6298, 'America/Chicago'], ['Los Angeles', 34.0522, -118.2437, 'America/Los_Angeles'],
  ['Mexico City', 19.4326, -99.1332, 'America/Mexico_City'], ['Bogota', 4.711, -74.0721, 'America/Bogota'],
  ['Santiago', -33.4489, -70.6693, 'America/Santiago'], ['Sao Paulo', -23.5505, -46.6333, 'America/Sao_Paulo'],
  ['Buenos Aires', -34.6037, -58.3816, 'America/Argentina/Buenos_Aires'],
  ['St. John\'s', 47.5615, -52.7126, 'America/St_Johns'],
].map(([name, lat, lon, zone]) => ({ name, lat, lon, zone }));
const WATCHED = ['Delhi', 'Tehran', 'Kathmandu', 'Adelaide', "St. John's"];

// The program's times as minutes since the epoch, from its iCalendar output (UTC instants).
function programTimes(place, m) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'velmira-accuracy-')), 'times.ics');
  execFileSync(program, ['times', '--ics', file, '--days', String(DAYS), '--date', `${YEAR}-01-01`,
    '--lat', String(place.lat), '--lon', String(place.lon), '--zone', place.zone,
    '--method', String(m.method), '--juristic', String(m.juristic)]);
  const text = fs.readFileSync(file, 'utf8');
  fs.rmSync(path.dirname(file), { recursive: true });
  const times = new Map();
  for (const event of text.split('BEGIN:VEVENT').slice(1)) {
    const uid = event.match(/UID:(\d{8})-(\w+)-/);
    const start = event.match(/DTSTART:(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})\d{2}Z/);
    const [, y, mo, d, h, mi] = start.map(Number);
    times.set(`${uid[1]}-${uid[2]}`, Date.UTC(y, mo - 1, d, h, mi) / 60000);
  }
  return times;
}

function libraryTimes(place, m, day) {
  const params = new CalculationParameters('Other', m.fajr, m.isha, m.ishaInterval || 0);
  params.madhab = m.juristic ? Madhab.Hanafi : Madhab.Shafi;
  params.highLatitudeRule = HighLatitudeRule.MiddleOfTheNight;
  if (m.adjustments) Object.assign(params.adjustments, m.adjustments);
  if (m.roundUp) params.rounding = Rounding.Up;
  const t = new PrayerTimes(new Coordinates(place.lat, place.lon), day, params);
  return { fajr: t.fajr, dhuhr: t.dhuhr, asr: t.asr, maghrib: t.maghrib, isha: t.isha };
}

const key = (day) => day.toISOString().slice(0, 10).replace(/-/g, '');
for (const m of METHODS) {
  const stats = Object.fromEntries(PRAYERS.map((p) => [p, { n: 0, within: 0, same: 0, worst: 0, where: '' }]));
  let missing = 0;
  const watched = Object.fromEntries(WATCHED.map((n) => [n, 0]));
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
        if (diff > s.worst) { s.worst = diff; s.where = `${place.name} on ${key(day)}`; }
        if (place.name in watched) watched[place.name] = Math.max(watched[place.name], diff);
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
  console.log('  largest difference: ' + WATCHED.map((n) => `${n} ${watched[n]} min`).join(', '));
}
