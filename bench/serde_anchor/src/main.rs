// Times serde_json on the texts that `json_bench --write_inputs=DIR` writes, row by row under the
// names of json_bench's own rows, so that bench/serde_pair.py can pair them:
//
//   serde_anchor DIR [MIN_SECONDS]
//
// prints "ROW<tab>WALL NS<tab>CPU NS" per iteration for each row. Each row is a warm loop like
// Google Benchmark's: the iteration count grows until one batch takes at least MIN_SECONDS (0.5)
// of the thread's CPU time, which is also what Google Benchmark's CPU column counts.
mod records;

use records::{AppConfig, RuntimeStatus, UserDictFile};
use serde::de::DeserializeOwned;
use serde::Deserialize;
use std::path::Path;
use std::process::exit;
use std::time::Instant;

fn read(dir: &Path, name: &str) -> Vec<u8> {
    std::fs::read(dir.join(name)).unwrap_or_else(|e| {
        eprintln!("serde_anchor: cannot read {}: {}", dir.join(name).display(), e);
        exit(1)
    })
}

fn as_text(bytes: &[u8]) -> &str {
    std::str::from_utf8(bytes).unwrap_or_else(|_| {
        eprintln!("serde_anchor: an input is not UTF-8");
        exit(1)
    })
}

// A value the optimizer cannot prove unused.
fn keep<T>(value: T) {
    let kept = std::mem::ManuallyDrop::new(value);
    unsafe { std::ptr::read_volatile(&*kept as *const T as *const u8) };
    drop(std::mem::ManuallyDrop::into_inner(kept));
}

#[repr(C)]
struct Timespec {
    seconds: i64,
    nanoseconds: i64,
}
extern "C" {
    fn clock_gettime(clock: i32, time: *mut Timespec) -> i32;
}
const CLOCK_THREAD_CPUTIME_ID: i32 = 3;

fn thread_cpu_seconds() -> f64 {
    let mut now = Timespec { seconds: 0, nanoseconds: 0 };
    // Linux's clock id; this yardstick runs where json_bench runs.
    if unsafe { clock_gettime(CLOCK_THREAD_CPUTIME_ID, &mut now) } != 0 {
        eprintln!("serde_anchor: no thread CPU clock");
        exit(1);
    }
    now.seconds as f64 + now.nanoseconds as f64 * 1e-9
}

fn time_row(name: &str, min_seconds: f64, mut run: impl FnMut()) {
    run();
    let mut iterations: u64 = 1;
    loop {
        let (wall, cpu) = (Instant::now(), thread_cpu_seconds());
        for _ in 0..iterations {
            run();
        }
        let (wall, seconds) = (wall.elapsed().as_secs_f64(), thread_cpu_seconds() - cpu);
        if seconds >= min_seconds || iterations >= 1 << 40 {
            let per = |s: f64| s * 1e9 / iterations as f64;
            println!("{}\t{:.1}\t{:.1}", name, per(wall), per(seconds));
            return;
        }
        let grow = if seconds > 0.0 { (min_seconds * 1.4 / seconds).ceil() as u64 } else { 10 };
        iterations *= grow.clamp(2, 10);
    }
}

// Text already known to be UTF-8, as a whole-file read hands it over.
fn parse_text<T: DeserializeOwned>(text: &str) -> T {
    serde_json::from_str(text).unwrap_or_else(|e| {
        eprintln!("serde_anchor: {}", e);
        exit(1)
    })
}

// Bytes whose strings are checked for UTF-8 as they are read.
fn parse_bytes<T: DeserializeOwned>(bytes: &[u8]) -> T {
    serde_json::from_slice(bytes).unwrap_or_else(|e| {
        eprintln!("serde_anchor: {}", e);
        exit(1)
    })
}

fn parse_deep(text: &str) -> AppConfig {
    let mut reader = serde_json::Deserializer::from_str(text);
    reader.disable_recursion_limit();
    let config = AppConfig::deserialize(&mut reader).and_then(|c| reader.end().map(|_| c));
    config.unwrap_or_else(|e| {
        eprintln!("serde_anchor: {}", e);
        exit(1)
    })
}

fn run_rows(dir: &Path, min_seconds: f64) {
    let config = read(dir, "config.json");
    let config = as_text(&config);
    time_row("BM_ConfigParse", min_seconds, || keep(parse_text::<AppConfig>(config)));
    let record: AppConfig = parse_text(config);
    time_row("BM_ConfigWrite", min_seconds, || keep(serde_json::to_string_pretty(&record).unwrap()));

    let megabyte = read(dir, "config_1mb.json");
    let megabyte = as_text(&megabyte);
    time_row("BM_SkipLargeUnknownValue", min_seconds, || keep(parse_deep(megabyte)));

    for (row, file) in [("own", "dictionary_custom.json"), ("compact", "dictionary_compact.json"), ("crlf", "dictionary_crlf.json")] {
        let bytes = read(dir, file);
        time_row(&format!("BM_DictionaryParse/{}", row), min_seconds, || keep(parse_bytes::<UserDictFile>(&bytes)));
    }
    let dictionary: UserDictFile = parse_bytes(&read(dir, "dictionary_custom.json"));
    time_row("BM_DictionaryWrite", min_seconds, || keep(serde_json::to_string_pretty(&dictionary).unwrap()));

    let status = read(dir, "runtime_status.json");
    let status = as_text(&status);
    time_row("BM_StatusParse", min_seconds, || keep(parse_text::<RuntimeStatus>(status)));
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    if args.len() < 2 || args.len() > 3 {
        eprintln!("usage: serde_anchor DIR [MIN_SECONDS]   (DIR from json_bench --write_inputs=DIR)");
        exit(2);
    }
    let dir = Path::new(&args[1]).to_path_buf();
    let min_seconds = args.get(2).map_or(0.5, |s| s.parse().unwrap_or(0.5));
    // Skipping the 10,000-deep array recurses once per level: a large stack of its own.
    let rows = std::thread::Builder::new().stack_size(256 << 20).spawn(move || run_rows(&dir, min_seconds));
    if rows.expect("serde_anchor: thread").join().is_err() {
        exit(1);
    }
}
