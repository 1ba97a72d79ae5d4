# The game's translations: po/<language>.po compiled into the run folder's locale/<language>/LC_MESSAGES/parvox.mo
# (where a build's game looks), checked on the way, and installed where gettext looks on the system.
# po/parvox.pot, the template, is made from the sources by the parvox_pot target.
find_program(PARVOX_MSGFMT msgfmt)
find_program(PARVOX_XGETTEXT xgettext)
if(NOT PARVOX_MSGFMT)
  message(FATAL_ERROR "Parvox needs msgfmt for its translations: install it with  apt-get install gettext")
endif()

file(STRINGS "${CMAKE_SOURCE_DIR}/po/LINGUAS" PARVOX_LANGUAGES REGEX "^[a-z]")
set(catalogues)
foreach(language IN LISTS PARVOX_LANGUAGES)
  set(po "${CMAKE_SOURCE_DIR}/po/${language}.po")
  set(mo "${PARVOX_RUN_DIR}/locale/${language}/LC_MESSAGES/parvox.mo")
  add_custom_command(
    OUTPUT "${mo}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PARVOX_RUN_DIR}/locale/${language}/LC_MESSAGES"
    COMMAND "${PARVOX_MSGFMT}" --check -o "${mo}" "${po}"
    DEPENDS "${po}"
    COMMENT "Compiling the ${language} translation"
    VERBATIM)
  list(APPEND catalogues "${mo}")
endforeach()
add_custom_target(parvox_translations ALL DEPENDS ${catalogues})

# Every letter a translation uses must be in the game's font: the build stops and names any that is not.
if(TARGET parvox_glyph_check)
  file(GLOB translated_texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/text/*/*.txt")
  set(po_files)
  foreach(language IN LISTS PARVOX_LANGUAGES)
    list(APPEND po_files "${CMAKE_SOURCE_DIR}/po/${language}.po")
  endforeach()
  set(stamp "${CMAKE_BINARY_DIR}/translations-glyphs.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND parvox_glyph_check "${PARVOX_FONT_SOURCE}" ${po_files} ${translated_texts}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS parvox_glyph_check "${PARVOX_FONT_SOURCE}" ${po_files} ${translated_texts}
    COMMENT "Checking that the font has every letter of the translations"
    VERBATIM)
  add_custom_target(parvox_translation_glyphs ALL DEPENDS "${stamp}")
endif()

if(PARVOX_XGETTEXT)
  # The template from every text the game marks: tr("...") where shown, N_("...") where kept for later.
  file(GLOB_RECURSE marked_sources CONFIGURE_DEPENDS
    RELATIVE "${CMAKE_SOURCE_DIR}"
    "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.h"
    "${CMAKE_SOURCE_DIR}/gameplay/*.cpp" "${CMAKE_SOURCE_DIR}/gameplay/*.h"
    "${CMAKE_SOURCE_DIR}/transitions/*.cpp")
  list(SORT marked_sources)
  add_custom_target(parvox_pot
    COMMAND "${PARVOX_XGETTEXT}" --language=C++ --from-code=UTF-8 --keyword=tr --keyword=N_
            --add-comments=TRANSLATORS: --package-name=Parvox --package-version=${PROJECT_VERSION}
            --sort-by-file
            -o po/parvox.pot ${marked_sources}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    COMMENT "Making po/parvox.pot from the game's marked texts"
    VERBATIM)
endif()
