#!/usr/bin/python3
"""The page of the built tool in a real browser: headless chromium, driven
through its WebDriver, follows a line-number link and lands on the line it
names, finds the element of every link inside the page, runs nothing a
program's text holds, fits a narrow window and breaks its printed pages
where the listing does.

usage: tests/page_in_browser.py BRAMBLER
       tests/page_in_browser.py BRAMBLER --screenshot PNG PROGRAM [LINE]
the second form only takes a picture of the page of PROGRAM, opened at LINE.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def missing(what):
    if os.environ.get("CI") == "true":
        print(f"{what} is missing (scripts/install-deps.sh test installs it)", file=sys.stderr)
        sys.exit(1)
    print(f"skipped: {what} is not installed", file=sys.stderr)
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    missing("python3-selenium")

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
if not os.path.exists(CHROMIUM):
    missing("chromium")
if not os.path.exists(DRIVER):
    missing("chromium-driver")


def dos(lines):
    return "".join(line + "\r\n" for line in lines).encode("latin-1") + b"\x1a"


GAME = [
    "10 REM A GAME TO READ",
    "20 GOSUB 1000:ON X GOTO 10,20,30",
    "30 IF A$=\"Y\" THEN 10 ELSE 1230",
    "40 A$=\"<script>window.ran=1</script>\":B=&H1F",
    "50 PRINT \"<img src=x onerror=window.ran=2>\" '</pre></div>\"'",
    "60 REM \x80\xe9\xff \x01 caf\xe9",
]
GAME += [f"{100 + i * 10} PRINT \"LINE {i}\"" for i in range(70)]
GAME += ["1000 RETURN"]
SECOND = ["10 GOTO 20", "20 END"]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def main():
    tool = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp()
    if len(sys.argv) > 4 and sys.argv[2] == "--screenshot":
        try:
            take_screenshot(tool, folder, *sys.argv[3:])
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        return
    try:
        with open(os.path.join(folder, "GAME.BAS"), "wb") as f:
            f.write(dos(GAME))
        with open(os.path.join(folder, "SECOND.BAS"), "wb") as f:
            f.write(dos(SECOND))
        env = dict(os.environ, SOURCE_DATE_EPOCH="0")
        for args, page in ((["GAME.BAS"], "game.html"), (["GAME.BAS", "SECOND.BAS"], "both.html")):
            subprocess.run([tool, "-f", "html", "-o", page] + args, cwd=folder, env=env, check=True)

        driver = start_browser(folder)
        try:
            driver.set_window_size(1100, 900)
            run_checks(driver, folder)
        finally:
            driver.quit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print(f"{len(failures)} checks failed", file=sys.stderr)
        sys.exit(1)
    print("the page reads and links as it should")


def unresolved_links(driver):
    return driver.execute_script(
        "return [...document.querySelectorAll('a[href]')]"
        ".map(a => a.getAttribute('href'))"
        ".filter(h => !h.startsWith('#') || !document.getElementById(h.slice(1)));")


def start_browser(folder):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--hide-scrollbars", f"--user-data-dir={os.path.join(folder, 'profile')}"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def take_screenshot(tool, folder, png, program, line=None):
    page = os.path.join(folder, "page.html")
    env = dict(os.environ, SOURCE_DATE_EPOCH="0")
    where, name = os.path.split(os.path.abspath(program))
    subprocess.run([tool, "-f", "html", "-o", page, name], cwd=where, env=env, check=True)
    driver = start_browser(folder)
    try:
        driver.set_window_size(900, 1180)
        driver.get("file://" + page + (f"#L{line}" if line else ""))
        driver.save_screenshot(os.path.abspath(png))
    finally:
        driver.quit()


def run_checks(driver, folder):
    url = "file://" + os.path.join(folder, "game.html")
    driver.get(url)
    check(driver.execute_script("return window.ran === undefined"), "a program's text ran as script")
    check(not driver.find_elements(By.CSS_SELECTOR, "script, img, .listing pre"),
          "a program's text made elements")
    check(len(driver.find_elements(By.CSS_SELECTOR, ".listing .line")) == len(GAME),
          "one element per program line")
    line40 = driver.find_element(By.ID, "L40").text
    check("<script>window.ran=1</script>" in line40, f"line 40 shows its text: {line40!r}")
    line60 = driver.execute_script("return document.getElementById('L60').textContent")
    check("\u00c7\u0398\u00a0 \u263a caf\u0398" in line60, f"line 60 shows code page 437: {line60!r}")
    check(unresolved_links(driver) == [], f"links without their element: {unresolved_links(driver)}")

    # GOSUB 1000 in line 20: the link opens the page at line 1000.
    link = driver.find_element(By.CSS_SELECTOR, "#L20 a.ref")
    check(link.text == "1000", f"the first link of line 20 is {link.text!r}")
    link.click()
    target = driver.execute_script("return document.querySelector(':target')")
    check(target is not None and target.get_attribute("id") == "L1000", "the link's target is line 1000")
    check(target is not None and target.text.startswith("1000 RETURN"), "line 1000 is what it shows")
    top = driver.execute_script("return document.getElementById('L1000').getBoundingClientRect().top")
    check(0 <= top < driver.execute_script("return innerHeight"), f"line 1000 is in view (top {top})")

    # The missing line is marked, not linked, and listed at the top.
    missing_ref = driver.find_element(By.CSS_SELECTOR, "#L30 .missing")
    check(missing_ref.text == "1230", "the reference to 1230 is marked")
    problems = driver.find_element(By.CSS_SELECTOR, ".problems").text
    check("3:27: no line 1230" in problems, f"the problems list it: {problems!r}")

    # A name goes to its row of the table, and the row's references to lines.
    name = driver.find_element(By.CSS_SELECTOR, "#L30 a.sym")
    name.click()
    row = driver.execute_script("return document.querySelector(':target')")
    check(row is not None and row.text.startswith("A$"), "A$ links to its row")
    row.find_element(By.CSS_SELECTOR, "a").click()
    landed = driver.execute_script("return document.querySelector(':target').id")
    check(landed == "L30", f"the row's first reference goes to line 30, not {landed}")

    # Several files: each one's ids apart, every link still found.
    driver.get("file://" + os.path.join(folder, "both.html"))
    check(unresolved_links(driver) == [], "links of two files without their element")
    check(len(driver.find_elements(By.CSS_SELECTOR, "section.file")) == 2, "a section per file")
    driver.get("file://" + os.path.join(folder, "both.html") + "#F2-L20")
    check(driver.execute_script("return document.querySelector(':target').textContent") == "20 END",
          "#F2-L20 opens the second file's line 20")

    # A narrow window: nothing wider than the window.
    driver.get(url)
    driver.set_window_size(380, 800)
    wide = driver.execute_script(
        "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
    check(wide <= 0, f"the page is {wide} pixels wider than a narrow window")

    # Printed: the listing's pages start where the report's do, its title
    # on the first of them rather than alone at the foot of the sheet before.
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    breaks = driver.execute_script(
        "return [...document.querySelectorAll('h2.listing-title, .listing .page-heading')]"
        ".map(h => getComputedStyle(h).breakBefore)")
    check(breaks == ["page", "auto", "page"], f"printed pages break at the headings: {breaks}")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


if __name__ == "__main__":
    main()
