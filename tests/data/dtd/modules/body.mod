<?xml version="1.0" encoding="UTF-8"?>
<!ENTITY % inline.module SYSTEM "inline.mod">
%inline.module;
<!ELEMENT chapter (title, (%inline;)*)>
