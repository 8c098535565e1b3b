# cmake -DPROGRAM=exe -DNAME=name -DSUMMARY=text -DVERSION=x.y -DOUT=page.1 -P help_to_man.cmake
# (writes page.1 and page.1.gz)
# Turns "PROGRAM --help" into a man page: the usage lines (up to the first blank line) become the
# synopsis, the rest the description; both kept as printed.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()

# roff: backslashes, minus signs, and lines that would read as requests.
function(roff_escape out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(FIND "${help}" "\n\n" split)
if(split EQUAL -1)
  set(synopsis "${help}")
  set(description "")
else()
  string(SUBSTRING "${help}" 0 ${split} synopsis)
  math(EXPR rest "${split} + 2")
  string(SUBSTRING "${help}" ${rest} -1 description)
endif()
string(REGEX REPLACE "(^|\n)Usage: " "\\1" synopsis "${synopsis}")
string(REGEX REPLACE "(^|\n)       " "\\1" synopsis "${synopsis}")
string(STRIP "${synopsis}" synopsis)
string(STRIP "${description}" description)
roff_escape(synopsis "${synopsis}")
roff_escape(description "${description}")
roff_escape(summary "${SUMMARY}")
string(TOUPPER "${NAME}" title)
roff_escape(title "${title}")
roff_escape(name "${NAME}")

set(page ".TH ${title} 1 \"\" \"Atelion ${VERSION}\" \"Atelion\"\n")
string(APPEND page ".SH NAME\n${name} \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.nf\n${synopsis}\n.fi\n")
if(NOT description STREQUAL "")
  string(APPEND page ".SH DESCRIPTION\n.nf\n${description}\n.fi\n")
endif()
string(APPEND page ".SH FILES\n"
  ".TP\n.I <prefix>/share/atelion/\n"
  "The data folder: protocol database QVRes.Dat, language files apchs.ini and apeng.ini, "
  "help pages, the example project. Found beside the program, as ../share/atelion from its "
  "folder; the environment variable ATELION_DATA_DIR names another one.\n"
  ".TP\n.I ~/.config/Atelion/Atelion.ini\n"
  "The preferences, and the devices behind COM1..COM8 (section [ports]); "
  "XDG_CONFIG_HOME moves the folder.\n")
string(APPEND page ".SH SEE ALSO\n.BR atelion (1),\n.BR atelion\\-cli (1),\n.BR atelion\\-sim (1)\n")
string(APPEND page ".SH LICENSE\nGNU General Public License, version 3 or later (GPL\\-3.0\\-or\\-later).\n")
file(WRITE ${OUT} "${page}")
# Compressed beside it without a name or time stamp, so that two builds give the same bytes.
execute_process(COMMAND gzip -9nkf ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${OUT} failed (${rc})")
endif()
