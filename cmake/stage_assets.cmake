# cmake -DSRC=<assets> -DDST=<build>/assets -DLIST=<file list> -DSTAMP=<stamp> -P stage_assets.cmake
# Copies the committed assets into the build folder's assets folder, rewriting only files whose
# bytes changed, and removes copies whose source is gone. What the build makes beside them stays:
# the art (art/gen, art_gen's), the sounds (audio/gen, sound_gen's) and the language tables (lang/*.table and lang/translator.json).
cmake_minimum_required(VERSION 3.24)
file(STRINGS "${LIST}" files)
foreach(rel ${files})
  get_filename_component(dir "${DST}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}/${rel}" "${DST}/${rel}" ONLY_IF_DIFFERENT)
endforeach()
file(GLOB_RECURSE staged RELATIVE "${DST}" "${DST}/*")
foreach(rel ${staged})
  if(NOT rel MATCHES "^(art/gen/|audio/gen/|lang/[^/]*\\.table$|lang/translator\\.json$)" AND NOT rel IN_LIST files)
    file(REMOVE "${DST}/${rel}")
  endif()
endforeach()
file(TOUCH "${STAMP}")
